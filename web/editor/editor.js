// The level editor's page: the level from above, drawn by the game (apps/rescue-line-editor), with
// marks on it for what can be picked, moved and turned; the palette, the selected object's
// fields, the problems the game finds in the level, the player's own levels kept in this browser,
// and a button that plays the level as the game would. Every change is handed to the game whole,
// which reads it as it reads an asset file: a change the game refuses is not made.
import * as Doc from './level-doc.js';

const $ = (id) => document.getElementById(id);
const text = (name, types = [], args = []) => Module.ccall(name, 'string', types, args);

/// Where the player's levels are kept in this browser: a list of {name, text, saved}.
const kMineKey = 'rescue-line-editor/levels';
/// Page pixels within which a pointer picks a mark.
const kPickRadius = 14;
/// Page pixels from an object's mark to its turning handle.
const kHandleReach = 38;

const state = {
  history: null,
  selected: null,   // path of the selected object, or null
  armed: null,      // the palette item the next click on the map places
  drag: null,       // the gesture under way
  live: new Map(),  // live objects of the view by path, refreshed every animation frame
  view: { x: 0, z: 0, height: 45 },
  problems: [],
  playing: false,
  description: { types: [], prefabs: [], shippedLevels: 0 },
  parts: { newLevel: null, parts: [] },
};

const doc = () => state.history.current;
const types = () => new Map(state.description.types.map((t) => [t.name, t]));
/// The prefabs a level can include (one that does not load is left out of the palette).
const prefabNames = () => state.description.prefabs.filter((p) => !p.problem).map((p) => p.name);

/// Whether behaviour type `name` is `wanted` or derives from it, by the registry's bases.
function isA(name, wanted) {
  const known = types();
  for (let t = known.get(name); t; t = known.get(t.base)) if (t.name === wanted) return true;
  return false;
}

function say(message) { $('message').textContent = message; }

// ---- the level in the game ----

/// Hands `next` to the game; true when it took it, else the reason is shown and nothing changes.
function show(next) {
  const error = text('EditorSetLevel', ['string'], [JSON.stringify(next)]);
  if (error) { say(error); return false; }
  say('');
  return true;
}

/// Makes `next` the level, as one step of the history.
function change(next, selected = state.selected) {
  if (!show(next)) return false;
  state.history.push(next);
  state.selected = selected && Doc.objectAt(next, selected) ? selected : null;
  refresh();
  return true;
}

/// Starts over on a level from outside (shipped, kept, loaded): a new history.
function open(level, number) {
  if (!show(level)) return false;
  state.history = new Doc.History(level);
  state.selected = null;
  if (number) $('number').value = number;
  frameLevel();
  refresh();
  return true;
}

/// The level's cameras (objects with a tagged virtual camera), each at the two phone shapes the
/// levels are framed for.
function drawPreviews() {
  const select = $('preview');
  const current = select.value;
  select.length = 1;
  for (const path of Doc.paths(doc())) {
    const object = Doc.objectAt(doc(), path);
    if (!object.tag || !(object.behaviours ?? []).some((b) => b.type === 'VirtualCamera')) continue;
    for (const frame of ['9:16', '9:21']) {
      const o = document.createElement('option');
      o.value = `${object.tag}@${frame}`;
      o.textContent = `${object.tag} at ${frame}`;
      select.append(o);
    }
  }
  select.value = [...select.options].some((o) => o.value === current) ? current : '';
  preview(select.value);
}

function preview(choice) {
  const [tag, frame] = choice ? choice.split('@') : ['', ''];
  document.body.classList.toggle('preview', Boolean(tag));
  if (frame) document.body.style.setProperty('--frame', frame.replace(':', ' / '));
  if (!Module.ccall('EditorPreview', 'number', ['string'], [tag])) $('preview').value = '';
}

function refresh() {
  state.problems = JSON.parse(text('EditorCheck'));
  drawPreviews();
  drawProblems();
  drawTree();
  drawPanel();
  $('undo').disabled = !state.history.canUndo();
  $('redo').disabled = !state.history.canRedo();
  $('duplicate').disabled = $('delete').disabled = !state.selected;
  $('play').disabled = state.problems.length > 0;
  $('status').textContent = `${Doc.rootOf(doc()).name} · ${Doc.paths(doc()).length} objects · ` +
    (state.problems.length ? `${state.problems.length} problem(s)` : 'no problems');
}

/// Looks at the middle of what the level places, from high enough to see it all.
function frameLevel() {
  const points = Doc.paths(doc()).map((p) => Doc.objectAt(doc(), p).position).filter(Array.isArray);
  if (!points.length) return setView(0, 0, 45);
  const xs = points.map((p) => p[0]);
  const zs = points.map((p) => p[2]);
  const span = Math.max(Math.max(...xs) - Math.min(...xs), Math.max(...zs) - Math.min(...zs), 10);
  setView((Math.max(...xs) + Math.min(...xs)) / 2, (Math.max(...zs) + Math.min(...zs)) / 2, span * 1.6);
}

function setView(x, z, height) {
  state.view = { x, z, height: Math.min(Math.max(height, 5), 300) };
  Module.ccall('EditorSetView', null, ['number', 'number', 'number'], [x, z, state.view.height]);
}

// ---- marks on the map ----

function readLive() {
  state.live = new Map(JSON.parse(text('EditorObjects')).map((o) => [o.path, o]));
}

/// The marks of the level's own objects (those in the file, not inside a prefab they include).
function marks() {
  const out = [];
  for (const path of Doc.paths(doc())) {
    const live = state.live.get(path);
    if (live?.canvas) out.push({ path, x: live.canvas[0], y: live.canvas[1], live });
  }
  return out;
}

function handleOf(mark) {
  const yaw = (mark.live.yaw * Math.PI) / 180;
  return { x: mark.x + Math.sin(yaw) * kHandleReach, y: mark.y - Math.cos(yaw) * kHandleReach };
}

function drawMarks() {
  const canvas = $('marks');
  const ratio = window.devicePixelRatio || 1;
  const w = canvas.clientWidth;
  const h = canvas.clientHeight;
  if (canvas.width !== Math.round(w * ratio) || canvas.height !== Math.round(h * ratio)) {
    canvas.width = Math.round(w * ratio);
    canvas.height = Math.round(h * ratio);
  }
  const g = canvas.getContext('2d');
  g.setTransform(ratio, 0, 0, ratio, 0, 0);
  g.clearRect(0, 0, w, h);
  g.font = '11px system-ui, sans-serif';
  for (const mark of marks()) {
    const selected = mark.path === state.selected;
    // Grouping objects (no place of their own) sit at the origin on top of one another: only
    // what the file places is named.
    const object = Doc.objectAt(doc(), mark.path);
    const top = !mark.path.includes('/') && Array.isArray(object?.position);
    g.beginPath();
    g.arc(mark.x, mark.y, selected ? 7 : 4, 0, Math.PI * 2);
    g.fillStyle = selected ? '#ffd54f' : mark.live.active ? 'rgba(255,255,255,0.85)' : 'rgba(160,160,160,0.6)';
    g.fill();
    g.strokeStyle = '#102030';
    g.lineWidth = 1.5;
    g.stroke();
    if (top || selected) {
      g.fillStyle = selected ? '#ffd54f' : 'rgba(255,255,255,0.8)';
      g.fillText(Doc.baseName(mark.path), mark.x + 8, mark.y - 6);
    }
    if (selected) {
      const handle = handleOf(mark);
      g.beginPath();
      g.moveTo(mark.x, mark.y);
      g.lineTo(handle.x, handle.y);
      g.strokeStyle = '#ffd54f';
      g.stroke();
      g.beginPath();
      g.arc(handle.x, handle.y, 6, 0, Math.PI * 2);
      g.fillStyle = '#ff8f00';
      g.fill();
    }
  }
}

function pick(x, y) {
  let best = null;
  let bestDistance = kPickRadius;
  for (const mark of marks()) {
    const d = Math.hypot(mark.x - x, mark.y - y);
    // Later marks are deeper in the level and drawn on top: they win a tie.
    if (d <= bestDistance) { best = mark; bestDistance = d; }
  }
  return best;
}

function planePoint(x, y, planeY) {
  return JSON.parse(text('EditorPlanePoint', ['number', 'number', 'number'], [x, y, planeY]));
}

const snapping = () => $('snap').classList.contains('on');
const gridStep = () => Math.max(Number($('grid').value) || 0.5, 0.05);
const snap = (v) => (snapping() ? Math.round(v / gridStep()) * gridStep() : v);
const round = (v) => Math.round(v * 1000) / 1000;

function localPoint(path, world) {
  return JSON.parse(text('EditorLocalPoint', ['string', 'number', 'number', 'number'], [path, ...world]));
}

function poseLive(path, position, rotation) {
  Module.ccall('EditorPoseLive', null, ['string', 'number', 'number', 'number', 'number', 'number', 'number'],
    [path, ...position, ...rotation]);
}

function pointerAt(event) {
  const r = $('marks').getBoundingClientRect();
  return { x: event.clientX - r.left, y: event.clientY - r.top };
}

function onPointerDown(event) {
  if (state.playing) return;
  const p = pointerAt(event);
  $('marks').setPointerCapture(event.pointerId);
  if (state.armed) {
    place(state.armed, p);
    return;
  }
  const selectedMark = marks().find((m) => m.path === state.selected);
  if (selectedMark) {
    const handle = handleOf(selectedMark);
    if (Math.hypot(handle.x - p.x, handle.y - p.y) <= 9) {
      const object = Doc.objectAt(doc(), state.selected);
      state.drag = { kind: 'turn', path: state.selected, mark: selectedMark,
        rotation: [...(object.rotation ?? [0, 0, 0])], startYaw: selectedMark.live.yaw, moved: false };
      return;
    }
  }
  const hit = pick(p.x, p.y);
  if (hit) {
    select(hit.path);
    const object = Doc.objectAt(doc(), hit.path);
    state.drag = { kind: 'move', path: hit.path, world: hit.live.world, start: planePoint(p.x, p.y, hit.live.world[1]),
      rotation: [...(object.rotation ?? [0, 0, 0])], moved: false };
    return;
  }
  state.drag = { kind: 'pan', from: p, view: { ...state.view }, start: planePoint(p.x, p.y, 0), moved: false };
}

function onPointerMove(event) {
  const drag = state.drag;
  if (!drag) return;
  const p = pointerAt(event);
  drag.moved = true;
  if (drag.kind === 'move' && drag.start) {
    const at = planePoint(p.x, p.y, drag.world[1]);
    if (!at) return;
    const world = [snap(drag.world[0] + at[0] - drag.start[0]), drag.world[1], snap(drag.world[2] + at[2] - drag.start[2])];
    const local = localPoint(drag.path, world);
    if (!local) return;
    drag.position = local.map(round);
    poseLive(drag.path, drag.position, drag.rotation);
  } else if (drag.kind === 'turn') {
    const yaw = (Math.atan2(p.x - drag.mark.x, -(p.y - drag.mark.y)) * 180) / Math.PI;
    const step = snapping() ? 15 : 0;
    let turned = drag.rotation[1] + yaw - drag.startYaw;
    if (step) turned = Math.round(turned / step) * step;
    turned = ((((turned + 180) % 360) + 360) % 360) - 180;
    drag.turned = [drag.rotation[0], round(turned), drag.rotation[2]];
    const object = Doc.objectAt(doc(), drag.path);
    poseLive(drag.path, object.position ?? [0, 0, 0], drag.turned);
  } else if (drag.kind === 'pan' && drag.start) {
    // The ground point under the pointer stays under it.
    setView(drag.view.x, drag.view.z, drag.view.height);
    const at = planePoint(p.x, p.y, 0);
    if (at) setView(drag.view.x - (at[0] - drag.start[0]), drag.view.z - (at[2] - drag.start[2]), drag.view.height);
  }
}

function onPointerUp() {
  const drag = state.drag;
  state.drag = null;
  if (!drag) return;
  if (drag.kind === 'move' && drag.moved && drag.position) {
    change(Doc.setKey(doc(), drag.path, 'position', drag.position));
  } else if (drag.kind === 'turn' && drag.turned) {
    change(Doc.setKey(doc(), drag.path, 'rotation', drag.turned));
  } else if (drag.kind === 'pan' && !drag.moved) {
    select(null);
  }
}

function onWheel(event) {
  event.preventDefault();
  setView(state.view.x, state.view.z, state.view.height * (event.deltaY > 0 ? 1.1 : 1 / 1.1));
}

function select(path) {
  state.selected = path;
  refresh();
}

// ---- the palette ----

function paletteItems() {
  const items = state.parts.parts.map((part) => ({ label: part.label, group: part.group, part }));
  for (const prefab of prefabNames()) {
    const folder = prefab.split('/').slice(1, -1).join('/') || 'prefabs';
    items.push({ label: Doc.baseName(prefab), group: `Prefabs: ${folder}`, prefab });
  }
  return items;
}

function drawPalette() {
  const box = $('palette');
  box.textContent = '';
  let group = null;
  for (const item of paletteItems()) {
    if (item.group !== group) {
      group = item.group;
      const h = document.createElement('h2');
      h.textContent = group;
      box.append(h);
    }
    const b = document.createElement('button');
    b.className = 'item';
    b.textContent = item.label;
    b.dataset.label = `${item.group}/${item.label}`;
    b.title = 'Click, then click on the map to place it';
    b.onclick = () => {
      state.armed = state.armed === item ? null : item;
      for (const other of box.querySelectorAll('.item')) other.classList.toggle('armed', other === b && state.armed);
    };
    box.append(b);
  }
}

function place(item, p) {
  state.armed = null;
  for (const b of $('palette').querySelectorAll('.item')) b.classList.remove('armed');
  const ground = planePoint(p.x, p.y, 0);
  let object;
  let refBase = null;
  let parent = '';
  if (item.prefab) {
    object = { template: item.prefab, name: Doc.baseName(item.prefab), position: [0, 0, 0] };
  } else {
    object = Doc.copy(item.part.object);
    refBase = `Level/${object.name}`;
    if (item.part.into) parent = Doc.findWithBehaviour(doc(), item.part.into) ?? '';
  }
  if (ground && Array.isArray(object.position)) {
    object.position = [round(snap(ground[0])), object.position[1], round(snap(ground[2]))];
  }
  let [next, path] = Doc.insert(doc(), parent, object, refBase);
  if (parent !== '' && Array.isArray(object.position)) {
    // The drop point is a world point; the object is stored in its parent's space.
    const parentLive = state.live.get(parent);
    if (parentLive) {
      const o = Doc.objectAt(next, path);
      o.position = [round(o.position[0] - parentLive.world[0]), o.position[1], round(o.position[2] - parentLive.world[2])];
    }
  }
  if (item.part?.takesLine) {
    // The accident's reset looks for the rescue line on its own object or below it: a line left
    // at the top of the level moves in with the new accident.
    const line = Doc.findWithBehaviour(next, 'CurvePathController');
    if (line !== null && Doc.parentPath(line) === '') [next] = Doc.reparent(next, line, path);
  }
  change(next, path);
}

// ---- the problems ----

function drawProblems() {
  const list = $('problems');
  list.textContent = '';
  list.classList.toggle('none', state.problems.length === 0);
  if (!state.problems.length) {
    const li = document.createElement('li');
    li.textContent = 'None: the level can be played.';
    list.append(li);
    return;
  }
  const root = Doc.rootOf(doc()).name;
  for (const problem of state.problems) {
    const li = document.createElement('li');
    const where = [problem.object, problem.field].filter(Boolean).join(' · ');
    li.textContent = where ? `${where}: ${problem.problem}` : problem.problem;
    let path = problem.object ?? '';
    if (path === root) path = '';
    else if (path.startsWith(`${root}/`)) path = path.slice(root.length + 1);
    li.onclick = () => { if (path && Doc.objectAt(doc(), path)) select(path); };
    list.append(li);
  }
}

// ---- the level's objects as a tree ----

/// Every object of the file, indented by depth: the way to pick what has no place of its own
/// (a group at the origin, under the marks of others).
function drawTree() {
  const box = $('tree');
  box.textContent = '';
  for (const path of Doc.paths(doc())) {
    const b = document.createElement('button');
    b.className = 'item';
    b.dataset.path = path;
    b.textContent = Doc.baseName(path);
    b.style.paddingLeft = `${7 + 12 * (path.split('/').length - 1)}px`;
    b.classList.toggle('armed', path === state.selected);
    b.onclick = () => select(path);
    box.append(b);
  }
}

// ---- the selected object's fields ----

function row(panel, label, input) {
  const div = document.createElement('div');
  div.className = 'field';
  const l = document.createElement('label');
  l.textContent = label;
  l.title = label;
  div.append(l, input);
  panel.append(div);
  return div;
}

function numbers(values, onChange) {
  const span = document.createElement('span');
  span.style.display = 'flex';
  span.style.gap = '2px';
  const inputs = values.map((v) => {
    const input = document.createElement('input');
    input.type = 'number';
    input.step = 'any';
    input.value = v;
    input.onchange = () => onChange(inputs.map((i) => Number(i.value)));
    span.append(input);
    return input;
  });
  return span;
}

function choice(options, value, onChange) {
  const select = document.createElement('select');
  for (const [label, v] of options) {
    const o = document.createElement('option');
    o.textContent = label;
    o.value = v;
    o.selected = v === value;
    select.append(o);
  }
  select.onchange = () => onChange(select.value);
  return select;
}

/// The input for one stored value, chosen by the kind of value the file holds: references from
/// the level's objects and templates from the prefabs, never typed as paths.
function valueInput(value, onChange) {
  if (value && typeof value === 'object' && !Array.isArray(value) && 'ref' in value) {
    const options = [['(none)', ''], ...Doc.paths(doc()).map((p) => [p, Doc.refOf(doc(), p)])];
    return choice(options, value.ref, (v) => onChange(v ? { ref: v } : undefined));
  }
  if (value && typeof value === 'object' && !Array.isArray(value) && 'template' in value) {
    const options = [['(none)', ''], ...prefabNames().map((p) => [p, p])];
    return choice(options, value.template, (v) => onChange(v ? { template: v } : undefined));
  }
  if (typeof value === 'number') return numbers([value], ([v]) => onChange(v));
  if (Array.isArray(value) && value.length <= 4 && value.every((v) => typeof v === 'number')) {
    return numbers(value, onChange);
  }
  const input = document.createElement('input');
  if (typeof value === 'boolean') {
    input.type = 'checkbox';
    input.checked = value;
    input.onchange = () => onChange(input.checked);
    return input;
  }
  // Anything else is edited as the file writes it; the game reads it and says what is wrong.
  input.value = value === undefined ? '' : typeof value === 'string' ? value : JSON.stringify(value);
  input.placeholder = value === undefined ? 'default' : '';
  input.onchange = () => {
    if (input.value === '') return onChange(undefined);
    if (typeof value === 'string') return onChange(input.value);
    try { onChange(JSON.parse(input.value)); } catch { say(`Not a value: ${input.value}`); }
  };
  return input;
}

/// What the registry says of a field, in words, for its tooltip.
function describeField(field) {
  const parts = [field.kind ?? 'value'];
  if (field.unit) parts.push(`in ${field.unit}`);
  if (field.min !== undefined) parts.push(`${field.minInclusive === false ? 'above' : 'from'} ${field.min}`);
  if (field.max !== undefined) parts.push(`to ${field.max}`);
  if (field.playableMin !== undefined) parts.push(`playable ${field.playableMinInclusive === false ? 'above' : 'from'} ${field.playableMin}`);
  if (field.refersTo) parts.push(`→ ${field.refersTo}`);
  if (field.required) parts.push('must be set');
  return parts.join(', ');
}

/// The input for a field as the registry describes it: numbers within their range, choices and
/// references from lists (references only to objects that hold what the field takes), never
/// typed paths. Kinds without a plain input (lists, records, colours) are edited as the file
/// writes them.
function fieldInput(field, value, onChange) {
  switch (field.kind) {
    case 'number':
    case 'int': {
      const span = numbers([value ?? ''], ([v]) => onChange(Number.isFinite(v) ? v : undefined));
      const input = span.querySelector('input');
      if (field.kind === 'int') input.step = '1';
      if (field.min !== undefined) input.min = field.min;
      if (field.max !== undefined) input.max = field.max;
      if (value === undefined) input.placeholder = 'default';
      return span;
    }
    case 'bool':
      return valueInput(value ?? false, onChange);
    case 'string':
      return valueInput(value ?? '', (v) => onChange(v === '' ? undefined : v));
    case 'vector':
    case 'rotation': {
      const size = field.kind === 'rotation' ? 3 : field.components || 3;
      return numbers(Array.isArray(value) ? value : Array(size).fill(''), onChange);
    }
    case 'enum':
      return choice([['(default)', ''], ...field.choices.map((c) => [c, c])], value ?? '', (v) => onChange(v || undefined));
    case 'reference': {
      const fits = Doc.paths(doc()).filter((p) => field.refersTo === 'SceneObject' || !field.refersTo ||
        (Doc.objectAt(doc(), p).behaviours ?? []).some((b) => isA(b.type, field.refersTo)));
      const options = [['(none)', ''], ...fits.map((p) => [p, Doc.refOf(doc(), p)])];
      return choice(options, value?.ref ?? '', (v) => onChange(v ? { ref: v } : undefined));
    }
    case 'template':
      return choice([['(none)', ''], ...prefabNames().map((p) => [p, p])], value?.template ?? '', (v) => onChange(v ? { template: v } : undefined));
    default:
      return valueInput(value, onChange);
  }
}

function drawPanel() {
  const panel = $('panel');
  panel.textContent = '';
  const path = state.selected;
  if (!path) {
    panel.textContent = 'Click a mark on the map.';
    return;
  }
  const object = Doc.objectAt(doc(), path);
  const setKey = (key) => (v) => change(Doc.setKey(doc(), path, key, v), key === 'name' ? null : path);
  row(panel, 'name', valueInput(object.name, (v) => {
    const next = Doc.setKey(doc(), path, 'name', v);
    const renamed = Doc.paths(next).find((p) => !Doc.objectAt(doc(), p) && Doc.parentPath(p) === Doc.parentPath(path));
    change(next, renamed ?? null);
  }));
  if ('template' in object) {
    row(panel, 'template', choice(prefabNames().map((p) => [p, p]), object.template, setKey('template')));
  }
  row(panel, 'tag', valueInput(object.tag ?? '', setKey('tag')));
  row(panel, 'active', valueInput(object.active ?? true, setKey('active')));
  row(panel, 'position', numbers(object.position ?? [0, 0, 0], setKey('position')));
  row(panel, 'rotation (°)', numbers(object.rotation ?? [0, 0, 0], setKey('rotation')));
  row(panel, 'scale', numbers(object.scale ?? [1, 1, 1], setKey('scale')));
  const known = types();
  (object.behaviours ?? []).forEach((behaviour, index) => {
    const box = document.createElement('div');
    box.className = 'behaviour';
    const title = document.createElement('strong');
    title.textContent = behaviour.type;
    box.append(title);
    const removeButton = document.createElement('button');
    removeButton.textContent = '×';
    removeButton.title = 'Remove this behaviour';
    removeButton.style.float = 'right';
    removeButton.onclick = () => {
      const next = Doc.copy(doc());
      Doc.objectAt(next, path).behaviours.splice(index, 1);
      change(next);
    };
    box.append(removeButton);
    // Every field the type stores, as the game's registry describes them; a field the file
    // leaves out keeps the type's own default.
    const stored = behaviour.fields ?? {};
    const described = known.get(behaviour.type)?.fields ?? [];
    const fields = [...described, ...Object.keys(stored).filter((n) => !described.some((f) => f.name === n)).map((name) => ({ name }))];
    for (const field of fields) {
      const set = (v) => change(Doc.setField(doc(), path, index, field.name, v));
      const label = field.unit ? `${field.name} (${field.unit})` : field.name;
      const line = row(box, label, fieldInput(field, stored[field.name], set));
      line.title = describeField(field);
      if (field.name in stored) {
        const clear = document.createElement('button');
        clear.textContent = '↺';
        clear.title = "Back to the type's default";
        clear.className = 'clear';
        clear.onclick = () => set(undefined);
        line.append(clear);
      }
    }
    panel.append(box);
  });
  const creatable = state.description.types.filter((t) => t.creatable);
  const add = choice([['Add a behaviour…', ''], ...creatable.map((t) => [t.name, t.name])], '', (type) => {
    if (!type) return;
    const next = Doc.copy(doc());
    (Doc.objectAt(next, path).behaviours ??= []).push({ type });
    change(next);
  });
  panel.append(add);
}

// ---- keeping levels ----

function mine() {
  try {
    const list = JSON.parse(localStorage.getItem(kMineKey) ?? '[]');
    return Array.isArray(list) ? list.filter((l) => l && typeof l.name === 'string' && typeof l.text === 'string') : [];
  } catch {
    return [];
  }
}

function drawMine() {
  const box = $('mine');
  box.textContent = '';
  const list = mine();
  if (!list.length) box.textContent = 'None saved yet.';
  for (const level of list) {
    const b = document.createElement('button');
    b.className = 'item';
    b.textContent = level.name;
    b.title = `Saved ${level.saved}`;
    b.onclick = () => {
      try {
        if (open(JSON.parse(level.text))) $('name').value = level.name;
      } catch (e) {
        say(`${level.name}: ${e.message}`);
      }
    };
    box.append(b);
  }
  const name = document.createElement('input');
  name.id = 'name';
  name.className = 'edit-only';
  name.value = state.lastName ?? `My level ${list.length + 1}`;
  name.title = 'The name Save keeps the level under';
  name.onchange = () => { state.lastName = name.value; };
  box.append(name);
}

function save() {
  const name = ($('name').value || 'My level').trim();
  const list = mine().filter((l) => l.name !== name);
  list.push({ name, text: JSON.stringify(doc()), saved: new Date().toISOString() });
  try {
    localStorage.setItem(kMineKey, JSON.stringify(list));
  } catch (e) {
    say(`Not saved: ${e.message}`);
    return;
  }
  state.lastName = name;
  drawMine();
  say('');
  $('status').textContent = `Saved “${name}”`;
}

function download() {
  const number = Math.max(1, Math.round(Number($('number').value) || 1));
  const level = Doc.renameRoot(doc(), `AccidentLevel${number}`);
  const blob = new Blob([`${JSON.stringify(level, null, 2)}\n`], { type: 'application/json' });
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = `AccidentLevel${number}.json`;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

/// A file from outside: read like any asset by the game; a damaged one changes nothing.
async function loadFile(file) {
  if (file.size > 16 * 1024 * 1024) return say(`${file.name}: larger than 16 MB; not loaded`);
  const content = await file.text();
  let level;
  try {
    level = JSON.parse(content);
  } catch (e) {
    return say(`${file.name}: not JSON (${e.message}); nothing changed`);
  }
  if (!level || !Array.isArray(level.objects) || !level.objects.length || typeof level.objects[0]?.name !== 'string') {
    return say(`${file.name}: a level file holds {"objects": [ … ]} with a named top object; nothing changed`);
  }
  const error = text('EditorSetLevel', ['string'], [content]);
  if (error) {
    // The game put the edited level back; the view stays as it was.
    show(doc());
    return say(`${file.name}: ${error}; nothing changed`);
  }
  const number = /AccidentLevel(\d+)/.exec(file.name)?.[1];
  open(level, number);
}

// ---- playing ----

function play() {
  state.playing = true;
  document.body.classList.add('playing');
  $('play').hidden = true;
  $('back').hidden = false;
  Module.ccall('EditorPlay', null, [], []);
}

function back() {
  Module.ccall('EditorStopPlay', null, [], []);
  state.playing = false;
  document.body.classList.remove('playing');
  $('play').hidden = false;
  $('back').hidden = true;
  // Where it was: the same view and the same selection.
  setView(state.view.x, state.view.z, state.view.height);
  refresh();
}

// ---- start ----

function frame() {
  if (!state.playing && state.history) {
    if (!state.drag || state.drag.kind === 'pan') readLive();
    drawMarks();
  }
  requestAnimationFrame(frame);
}

function removeSelected() {
  if (state.selected) change(Doc.remove(doc(), state.selected), null);
}

function duplicateSelected() {
  if (!state.selected) return;
  const [next, path] = Doc.duplicate(doc(), state.selected);
  const object = Doc.objectAt(next, path);
  // Beside the original, so both can be seen and picked.
  if (Array.isArray(object.position)) object.position = [round(object.position[0] + gridStep() * 2), object.position[1], object.position[2]];
  change(next, path);
}

function bind() {
  const marksCanvas = $('marks');
  marksCanvas.addEventListener('pointerdown', onPointerDown);
  marksCanvas.addEventListener('pointermove', onPointerMove);
  marksCanvas.addEventListener('pointerup', onPointerUp);
  marksCanvas.addEventListener('pointercancel', onPointerUp);
  marksCanvas.addEventListener('wheel', onWheel, { passive: false });
  $('new').onclick = () => open(Doc.copy(state.parts.newLevel), state.description.shippedLevels + 1);
  $('undo').onclick = () => { if (show(state.history.undo())) refresh(); };
  $('redo').onclick = () => { if (show(state.history.redo())) refresh(); };
  $('delete').onclick = removeSelected;
  $('duplicate').onclick = duplicateSelected;
  $('snap').onclick = () => $('snap').classList.toggle('on');
  $('save').onclick = save;
  $('download').onclick = download;
  $('load').onclick = () => $('file').click();
  $('file').onchange = () => { const f = $('file').files[0]; $('file').value = ''; if (f) loadFile(f); };
  $('play').onclick = play;
  $('preview').onchange = () => preview($('preview').value);
  $('back').onclick = back;
  const shipped = $('shipped');
  for (let n = 1; n <= state.description.shippedLevels; n++) {
    const o = document.createElement('option');
    o.value = n;
    o.textContent = `AccidentLevel${n}`;
    shipped.append(o);
  }
  shipped.onchange = () => {
    const n = Number(shipped.value);
    shipped.value = '';
    const content = text('EditorShippedLevel', ['number'], [n]);
    if (content) open(JSON.parse(content), n);
  };
  window.addEventListener('keydown', (event) => {
    if (state.playing || event.target.closest('input, select')) return;
    const ctrl = event.ctrlKey || event.metaKey;
    if (ctrl && event.key.toLowerCase() === 'z') { event.preventDefault(); $(event.shiftKey ? 'redo' : 'undo').click(); }
    else if (ctrl && event.key.toLowerCase() === 'y') { event.preventDefault(); $('redo').click(); }
    else if (ctrl && event.key.toLowerCase() === 'd') { event.preventDefault(); duplicateSelected(); }
    else if (event.key === 'Delete' || event.key === 'Backspace') removeSelected();
    else if (event.key === 'Escape') { state.armed = null; drawPalette(); }
  });
}

async function start() {
  await new Promise((resolve) => { if (Module.ready) resolve(); else Module.onReady = resolve; });
  state.parts = await (await fetch('editor/parts.json')).json();
  // The first level starts the game's engine, which knows the registry and the prefabs.
  const first = Doc.copy(state.parts.newLevel);
  if (!show(first)) return;
  state.history = new Doc.History(first);
  state.description = JSON.parse(text('EditorDescribe'));
  $('number').value = state.description.shippedLevels + 1;
  bind();
  drawPalette();
  drawMine();
  frameLevel();
  refresh();
  requestAnimationFrame(frame);
  window.editor = { state, doc, Doc };  // for the page's tests
}

start().catch((e) => say(`The editor could not start: ${e.message}`));
