// How finely the page has the game drawn: the drawing buffer's share of the canvas's device
// pixels along each side (the browser stretches a smaller frame over the canvas). A dense screen
// starts lower, and the measured frame rate moves the scale in steps while the game runs. Nothing here
// touches the page, so the browser test runs the same rules on figures of its own.
var RescueLineRenderScale = (function () {
  var kFloor = 0.6;  // below this the scene turns visibly blurry
  var kStep = 0.1;
  // The game aims at 60 frames a second, the rate of nearly every phone screen: a faster screen
  // is not worth a blurrier scene.
  var kFrameMs = 1000 / 60;
  // Frames are slow when the median interval over kSlowWindowMs exceeds this: more than half of
  // them missed the screen's refresh.
  var kSlowMs = 1.25 * kFrameMs;
  var kSlowWindowMs = 1500;
  // Raising needs nine frames in ten on time over kOnTimeWindowMs.
  var kOnTimeMs = 1.15 * kFrameMs;
  var kOnTimeWindowMs = 4000;
  var kMinChangeGapMs = 2000;
  // A raise that proves too slow within this is undone, and the next raise waits twice as long
  // (up to kMaxRaiseWaitMs), so a scale the device cannot quite hold is tried ever more rarely.
  var kRaiseTrialMs = 10000;
  var kMaxRaiseWaitMs = 64000;
  // A step down that does not bring the median below this share of the one that decided it did
  // not help (the frames are slow for another reason than their pixels): it is undone, and the
  // scale goes no lower again.
  var kHelpedShare = 0.95;
  // A longer interval is a stall or a hidden page, not the game's steady rate: the figures start
  // over after it.
  var kBreakMs = 500;

  function round(scale) {
    return Math.round(scale * 100) / 100;
  }

  /// The scale to start at: about the drawing buffer of a pixel ratio of 2, never below kFloor.
  function startScale(devicePixelRatio) {
    var ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    return round(Math.max(kFloor, Math.min(1, 2 / ratio)));
  }

  function quantile(values, q) {
    var sorted = values.slice().sort(function (a, b) { return a - b; });
    return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  }

  /// Fed the time of every animation frame (milliseconds, performance.now's clock); never goes
  /// above the scale the pixel ratio gives.
  function Picker(devicePixelRatio) {
    this.ceiling = startScale(devicePixelRatio);
    this.scale = this.ceiling;
    this.frames = [];           // {time, ms} since the last change or break, oldest first
    this.lastTime = null;
    this.lastChange = null;     // time of the last change (or of the first frame)
    this.lastRaise = -Infinity;
    this.raiseWait = kOnTimeWindowMs;
    this.lowest = kFloor;       // no step goes below this
    this.stepDown = null;       // {from, ms} while a step down is on trial
  }

  Picker.prototype.median = function (time) {
    var recent = [];
    for (var i = this.frames.length - 1; i >= 0 && time - this.frames[i].time < kSlowWindowMs; i--) recent.push(this.frames[i].ms);
    return quantile(recent, 0.5);
  };

  /// Takes one frame's time; returns {scale, frameMs} when the scale changes (frameMs: the
  /// figure that decided it), otherwise null.
  Picker.prototype.frame = function (time) {
    if (this.lastTime === null) {
      this.lastTime = this.lastChange = time;
      return null;
    }
    var ms = time - this.lastTime;
    this.lastTime = time;
    if (ms > kBreakMs) {
      this.frames = [];
      return null;
    }
    this.frames.push({ time: time, ms: ms });
    while (time - this.frames[0].time > kOnTimeWindowMs) this.frames.shift();
    if (time - this.lastChange < kMinChangeGapMs) return null;
    var covered = time - this.frames[0].time + this.frames[0].ms;

    if (this.stepDown && covered >= kSlowWindowMs) {
      var after = this.median(time);
      var trial = this.stepDown;
      this.stepDown = null;
      if (after > kHelpedShare * trial.ms) {
        this.lowest = trial.from;
        this.lastRaise = -Infinity;
        return this.change(trial.from, time, after);
      }
    }
    if (covered >= kSlowWindowMs && this.scale > this.lowest) {
      var median = this.median(time);
      if (median > kSlowMs) {
        // Soon after a raise, the raise was the mistake; later, the game itself got heavier.
        var undoesRaise = time - this.lastRaise < kRaiseTrialMs;
        this.raiseWait = undoesRaise ? Math.min(kMaxRaiseWaitMs, 2 * this.raiseWait) : kOnTimeWindowMs;
        if (!undoesRaise) this.stepDown = { from: this.scale, ms: median };
        return this.change(Math.max(this.lowest, round(this.scale - kStep)), time, median);
      }
    }
    if (covered >= kOnTimeWindowMs && this.scale < this.ceiling && time - this.lastChange >= this.raiseWait) {
      var late = quantile(this.frames.map(function (f) { return f.ms; }), 0.9);
      if (late <= kOnTimeMs) {
        this.lastRaise = time;
        return this.change(Math.min(this.ceiling, round(this.scale + kStep)), time, late);
      }
    }
    return null;
  };

  Picker.prototype.change = function (scale, time, frameMs) {
    this.scale = scale;
    this.lastChange = time;
    this.frames = [];
    return { scale: scale, frameMs: frameMs };
  };

  return { startScale: startScale, Picker: Picker, floor: kFloor, frameMs: kFrameMs };
})();
