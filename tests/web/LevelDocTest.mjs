// The editor's changes to a level file (web/editor/level-doc.js): they are plain data, so node
// runs them without a browser. What matters is that references follow the objects they name.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import * as Doc from '../../web/editor/level-doc.js';

const level = () => ({
  objects: [{
    name: 'AccidentLevel31',
    children: [
      { name: 'RescueLine', behaviours: [{ type: 'CurvePathController', fields: { point1: { ref: 'AccidentLevel31/RescueLine/Point1' } } }],
        children: [{ name: 'Point1', position: [0, 0, -6] }] },
      { name: 'Accident', behaviours: [{ type: 'AccidentMovingObject', fields: { accidentObject: { ref: 'AccidentLevel31/Accident/Ball' }, objectsToHide: [{ ref: 'AccidentLevel31/Accident/Ball' }] } }],
        children: [{ name: 'Ball', position: [1, 1, 1] }] },
      { name: 'Allies', children: [{ template: 'prefabs/people/Ally', name: 'Ally9' }] },
    ],
  }],
});

test('references follow an object that is moved under another, duplicated, renamed or has its level renamed', () => {
  const [moved, linePath] = Doc.reparent(level(), 'RescueLine', 'Accident');
  assert.equal(linePath, 'Accident/RescueLine');
  assert.equal(Doc.objectAt(moved, 'RescueLine'), null);
  assert.deepEqual(Doc.objectAt(moved, linePath).behaviours[0].fields.point1, { ref: 'AccidentLevel31/Accident/RescueLine/Point1' });

  const [twice, copyPath] = Doc.duplicate(level(), 'Accident');
  assert.equal(copyPath, 'Accident2');
  // The copy points into itself; the original still into the original, lists included.
  assert.deepEqual(Doc.objectAt(twice, 'Accident2').behaviours[0].fields.objectsToHide, [{ ref: 'AccidentLevel31/Accident2/Ball' }]);
  assert.deepEqual(Doc.objectAt(twice, 'Accident').behaviours[0].fields.accidentObject, { ref: 'AccidentLevel31/Accident/Ball' });

  const renamed = Doc.setKey(level(), 'Accident/Ball', 'name', 'Rock');
  assert.deepEqual(Doc.objectAt(renamed, 'Accident').behaviours[0].fields.accidentObject, { ref: 'AccidentLevel31/Accident/Rock' });
  // A name taken by a sibling gets the first free number instead.
  const [withAlly, allyPath] = Doc.insert(level(), 'Allies', { name: 'Ally9' }, null);
  assert.equal(allyPath, 'Allies/Ally2');
  assert.equal(Doc.objectAt(withAlly, 'Allies').children.length, 2);

  const top = Doc.renameRoot(level(), 'AccidentLevel7');
  assert.equal(Doc.rootOf(top).name, 'AccidentLevel7');
  assert.deepEqual(Doc.objectAt(top, 'RescueLine').behaviours[0].fields.point1, { ref: 'AccidentLevel7/RescueLine/Point1' });
  // A reference that only starts with the same letters is another object's.
  assert.deepEqual(Doc.rewriteRefs({ ref: 'AccidentLevel31/Accidents' }, 'AccidentLevel31/Accident', 'X'), { ref: 'AccidentLevel31/Accidents' });
});

test('every change leaves the level it started from as it was, and the history steps back and forth', () => {
  const start = level();
  const before = JSON.stringify(start);
  const history = new Doc.History(start);
  const moved = Doc.setKey(start, 'Accident/Ball', 'position', [4, 1, 1]);
  history.push(moved);
  history.push(Doc.remove(moved, 'Allies'));
  assert.equal(JSON.stringify(start), before);
  assert.equal(Doc.objectAt(history.current, 'Allies'), null);
  assert.deepEqual(Doc.objectAt(history.undo(), 'Accident/Ball').position, [4, 1, 1]);
  assert.equal(JSON.stringify(history.undo()), before);
  assert.equal(history.canUndo(), false);
  history.redo();
  // A change after an undo drops what could have been redone.
  history.push(Doc.setField(history.current, 'Accident', 0, 'accidentObject', undefined));
  assert.equal(history.canRedo(), false);
  assert.equal('accidentObject' in Doc.objectAt(history.current, 'Accident').behaviours[0].fields, false);
});
