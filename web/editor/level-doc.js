// The level being edited, as the JSON of an asset file ({"objects": [root]}), and the changes the
// editor makes to it. Objects are named by their path below the level's top object ("Accident/
// Ball"); references in the file name objects by their path from the file's top level
// ("AccidentLevel31/Accident/Ball"), so every change that renames or moves an object rewrites the
// references to it. Pure functions over plain data: the page and its tests share them.

/// The level's top object.
export const rootOf = (doc) => doc.objects[0];

/// The object at `path` below the top object ('' is the top object), or null.
export function objectAt(doc, path) {
  let object = rootOf(doc);
  if (path === '') return object;
  for (const name of path.split('/')) {
    object = (object.children ?? []).find((c) => c.name === name);
    if (!object) return null;
  }
  return object;
}

export const parentPath = (path) => (path.includes('/') ? path.slice(0, path.lastIndexOf('/')) : '');
export const baseName = (path) => path.slice(path.lastIndexOf('/') + 1);
const join = (parent, name) => (parent === '' ? name : `${parent}/${name}`);

/// Every object's path below the top object, parents before children.
export function paths(doc) {
  const out = [];
  const walk = (object, path) => {
    for (const child of object.children ?? []) {
      const p = join(path, child.name);
      out.push(p);
      walk(child, p);
    }
  };
  walk(rootOf(doc), '');
  return out;
}

/// A deep copy: every change works on one, so the history keeps each state whole.
export const copy = (value) => JSON.parse(JSON.stringify(value));

/// Rewrites, everywhere in `value`, each reference to `from` or below it to the same place below
/// `to` (both full paths from the file's top level).
export function rewriteRefs(value, from, to) {
  if (Array.isArray(value)) return value.map((v) => rewriteRefs(v, from, to));
  if (value && typeof value === 'object') {
    const keys = Object.keys(value);
    if (keys.length === 1 && keys[0] === 'ref' && typeof value.ref === 'string') {
      const ref = value.ref;
      if (ref === from || ref.startsWith(`${from}/`)) return { ref: to + ref.slice(from.length) };
      return value;
    }
    return Object.fromEntries(keys.map((k) => [k, rewriteRefs(value[k], from, to)]));
  }
  return value;
}

/// The full reference path of an object path.
export const refOf = (doc, path) => join(rootOf(doc).name, path);

/// A name not yet taken among the children of `parent`: `name`, else `name` with the first free
/// number (trailing digits replaced).
export function freeName(parent, name) {
  const taken = new Set((parent.children ?? []).map((c) => c.name));
  if (!taken.has(name)) return name;
  const stem = name.replace(/\d+$/, '');
  for (let n = 2; ; n++) if (!taken.has(`${stem}${n}`)) return `${stem}${n}`;
}

/// The first object holding a behaviour of `type`, as its path, or null.
export function findWithBehaviour(doc, type) {
  const root = rootOf(doc);
  if ((root.behaviours ?? []).some((b) => b.type === type)) return '';
  return paths(doc).find((p) => (objectAt(doc, p).behaviours ?? []).some((b) => b.type === type)) ?? null;
}

/// Puts `object` under `parentPath` with a free name; `refBase` is the full path its own
/// references were written from. Returns [doc, path of the new object].
export function insert(doc, parentPathValue, object, refBase) {
  const out = copy(doc);
  const parent = objectAt(out, parentPathValue);
  const added = copy(object);
  added.name = freeName(parent, added.name);
  const path = join(parentPathValue, added.name);
  const rewritten = refBase ? rewriteRefs(added, refBase, refOf(out, path)) : added;
  (parent.children ??= []).push(rewritten);
  return [out, path];
}

/// Removes the object at `path` (not the top object).
export function remove(doc, path) {
  const out = copy(doc);
  const parent = objectAt(out, parentPath(path));
  parent.children = parent.children.filter((c) => c.name !== baseName(path));
  return out;
}

/// A copy of the object at `path` beside it, its references into itself pointing into the copy.
export function duplicate(doc, path) {
  return insert(doc, parentPath(path), objectAt(doc, path), refOf(doc, path));
}

/// Moves the object at `path` under `newParent`, keeping its stored pose (the editor moves only
/// between parents that share a place). Returns [doc, new path].
export function reparent(doc, path, newParent) {
  const object = objectAt(doc, path);
  const [added, newPath] = insert(remove(doc, path), newParent, object, null);
  return [rewriteRefs(added, refOf(doc, path), refOf(doc, newPath)), newPath];
}

/// Renames the top object, and every reference with it.
export function renameRoot(doc, name) {
  const out = rewriteRefs(copy(doc), rootOf(doc).name, name);
  rootOf(out).name = name;
  return out;
}

/// Sets one key of the object at `path` ("position", "rotation", "name", ...).
export function setKey(doc, path, key, value) {
  const out = copy(doc);
  const object = objectAt(out, path);
  if (key === 'name') {
    const parent = objectAt(out, parentPath(path));
    const name = value === object.name ? value : freeName(parent, value);
    object.name = name;
    return rewriteRefs(out, refOf(doc, path), refOf(out, join(parentPath(path), name)));
  }
  if (value === undefined) delete object[key];
  else object[key] = value;
  return out;
}

/// Sets field `field` of behaviour `index` of the object at `path`; undefined removes it, so the
/// type's own default holds.
export function setField(doc, path, index, field, value) {
  const out = copy(doc);
  const behaviour = objectAt(out, path).behaviours[index];
  behaviour.fields ??= {};
  if (value === undefined) delete behaviour.fields[field];
  else behaviour.fields[field] = value;
  return out;
}

/// Every state of the level, so that each change can be undone and redone.
export class History {
  constructor(doc) {
    this.states = [copy(doc)];
    this.at = 0;
  }
  get current() { return this.states[this.at]; }
  push(doc) {
    this.states.splice(this.at + 1);
    this.states.push(copy(doc));
    this.at = this.states.length - 1;
  }
  canUndo() { return this.at > 0; }
  canRedo() { return this.at < this.states.length - 1; }
  undo() { if (this.canUndo()) this.at--; return this.current; }
  redo() { if (this.canRedo()) this.at++; return this.current; }
}
