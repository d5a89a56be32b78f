// The Windows resource script, as CMake writes it from its template, compiles with MinGW's windres,
// and the compiled resources carry the project version (strings and numbers), the six-image icon
// group and the common-controls manifest.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { decodePng, pngHeader, readIco } from '../../packaging/ico.mjs';

const run = promisify(execFile);
const WINDRES = process.env.TAVORIN_WINDRES ?? 'x86_64-w64-mingw32-windres';
const VERSION = process.env.TAVORIN_VERSION;
const ICON_DIR = process.env.TAVORIN_ICON_DIR ?? resolve('build/packaging/icons');
const SOURCE = process.env.TAVORIN_WINDOWS_SOURCES ?? resolve('src/platform/windows');
const RC = process.env.TAVORIN_WINDOWS_RC ?? resolve('build/generated/windows/tavorin.rc');
const ICON_SIZES = [16, 32, 48, 64, 128, 256];
const RT_ICON = 3;
const RT_GROUP_ICON = 14;
const RT_VERSION = 16;
const RT_MANIFEST = 24;

let dir;
before(async () => {
  assert.ok(VERSION, 'TAVORIN_VERSION is set by CTest');
  dir = await mkdtemp(join(tmpdir(), 'tavorin-windres-'));
});
after(() => rm(dir, { recursive: true, force: true }));

/** windres with the host preprocessor: the MinGW compiler is not needed for resources. */
async function windres(format, out) {
  await run(WINDRES, [
    '--preprocessor=cpp',
    '--preprocessor-arg=-DRC_INVOKED',
    // The icon and the manifest beside the template.
    '--include-dir', SOURCE,
    '--input', RC,
    '--output', out,
    '--output-format', format,
    '--target', 'pe-x86-64',
  ]);
  return readFile(out);
}

/** A type or name field of a resource header: an ordinal or a UTF-16 string. */
function readId(bytes, at) {
  if (bytes.readUInt16LE(at) === 0xffff) return { id: bytes.readUInt16LE(at + 2), next: at + 4 };
  let end = at;
  while (bytes.readUInt16LE(end) !== 0) end += 2;
  return { id: bytes.toString('utf16le', at, end), next: end + 2 };
}

const align4 = (n) => (n + 3) & ~3;

/** The entries of a compiled .res file: [{ type, name, language, data }]. */
function readRes(bytes) {
  const entries = [];
  for (let at = 0; at < bytes.length; ) {
    const dataSize = bytes.readUInt32LE(at);
    const headerSize = bytes.readUInt32LE(at + 4);
    const type = readId(bytes, at + 8);
    const name = readId(bytes, type.next);
    const fixed = align4(name.next);
    const data = bytes.subarray(at + headerSize, at + headerSize + dataSize);
    if (dataSize > 0) entries.push({ type: type.id, name: name.id, language: bytes.readUInt16LE(fixed + 6), data });
    at = align4(at + headerSize + dataSize);
  }
  return entries;
}

/** One node of a version resource: { key, type, value (Buffer), children }. */
function readVersionNode(bytes, at) {
  const length = bytes.readUInt16LE(at);
  const valueLength = bytes.readUInt16LE(at + 2);
  const type = bytes.readUInt16LE(at + 4);
  const key = readId(bytes, at + 6);
  const valueAt = align4(key.next);
  const valueBytes = type === 1 ? valueLength * 2 : valueLength;
  const value = bytes.subarray(valueAt, valueAt + valueBytes);
  const children = [];
  for (let child = align4(valueAt + valueBytes); child < at + length; ) {
    const node = readVersionNode(bytes, child);
    children.push(node);
    child = align4(child + node.length);
  }
  return { key: key.id, type, value, children, length };
}

const text = (value) => value.toString('utf16le').replace(/\0+$/, '');
const find = (node, key) => node.children.find((c) => c.key === key);

function versionParts(version) {
  const [major, minor, patch] = version.split('.').map(Number);
  return { ms: (major << 16) | minor, ls: (patch << 16) | 0 };
}

test('the resource script compiles to a .res with the version, icon group and manifest', async () => {
  const entries = readRes(await windres('res', join(dir, 'tavorin.res')));
  const of = (type) => entries.filter((e) => e.type === type);

  // Version: fixed numbers and the neutral-language Unicode string table.
  const [version] = of(RT_VERSION);
  assert.ok(version, 'a version resource');
  const root = readVersionNode(version.data, 0);
  assert.equal(root.key, 'VS_VERSION_INFO');
  assert.equal(root.value.readUInt32LE(0), 0xfeef04bd, 'VS_FIXEDFILEINFO signature');
  const { ms, ls } = versionParts(VERSION);
  assert.deepEqual(
    [root.value.readUInt32LE(8), root.value.readUInt32LE(12), root.value.readUInt32LE(16), root.value.readUInt32LE(20)],
    [ms, ls, ms, ls],
    'FILEVERSION and PRODUCTVERSION',
  );
  const tables = find(root, 'StringFileInfo').children;
  assert.deepEqual(tables.map((t) => t.key.toUpperCase()), ['000004B0']);
  const strings = Object.fromEntries(tables[0].children.map((s) => [s.key, text(s.value)]));
  assert.deepEqual(strings, {
    CompanyName: 'tavorin',
    FileDescription: 'Tavorin',
    FileVersion: VERSION,
    ProductName: 'Tavorin',
    ProductVersion: VERSION,
  });
  const translation = find(find(root, 'VarFileInfo'), 'Translation').value;
  assert.deepEqual([translation.readUInt16LE(0), translation.readUInt16LE(2)], [0x0000, 0x04b0]);

  // Icon group: six 32-bit images whose data are PNGs of the announced size.
  const groups = of(RT_GROUP_ICON);
  assert.equal(groups.length, 1, 'one icon group');
  const group = groups[0].data;
  const members = [];
  for (let i = 0; i < group.readUInt16LE(4); i++) {
    const at = 6 + 14 * i;
    members.push({ size: group[at] || 256, bits: group.readUInt16LE(at + 6), id: group.readUInt16LE(at + 12) });
  }
  assert.deepEqual(members.map((m) => m.size).sort((a, b) => a - b), ICON_SIZES);
  for (const member of members) {
    assert.equal(member.bits, 32, `${member.size} px image depth`);
    const image = of(RT_ICON).find((e) => e.name === member.id);
    assert.ok(image, `icon image ${member.id}`);
    const header = pngHeader(image.data);
    assert.deepEqual([header.width, header.height], [member.size, member.size]);
  }

  // Manifest: the process manifest (id 1) asks for common controls 6.
  const manifest = of(RT_MANIFEST).find((e) => e.name === 1);
  assert.ok(manifest, 'a manifest with id 1');
  const identities = [...manifest.data.toString('utf8').matchAll(/<assemblyIdentity\b([^>]*)>/g)].map((m) =>
    Object.fromEntries([...m[1].matchAll(/(\w+)="([^"]*)"/g)].map((a) => [a[1], a[2]])),
  );
  assert.ok(
    identities.some(
      (a) => a.name === 'Microsoft.Windows.Common-Controls' && a.version === '6.0.0.0' && a.type === 'win32',
    ),
    JSON.stringify(identities),
  );
});

test('the resource script compiles to a PE object holding the version strings', async () => {
  const object = await windres('coff', join(dir, 'tavorin.o'));
  const { stdout } = await run('x86_64-w64-mingw32-objdump', ['-h', join(dir, 'tavorin.o')]);
  assert.match(stdout, /file format pe-x86-64/);
  assert.match(stdout, /^\s*\d+\s+\.rsrc\s/m);
  const wide = (s) => Buffer.from(`${s}\0`, 'utf16le');
  for (const [key, value] of [
    ['CompanyName', 'tavorin'],
    ['FileDescription', 'Tavorin'],
    ['FileVersion', VERSION],
    ['ProductName', 'Tavorin'],
    ['ProductVersion', VERSION],
  ]) {
    assert.ok(object.includes(wide(key)), `${key} in the object`);
    assert.ok(object.includes(wide(value)), `${key} value ${value} in the object`);
  }
});

test('the committed icon holds the six sizes of the current artwork as 32-bit PNG', async () => {
  const images = readIco(await readFile(join(SOURCE, 'tavorin.ico')));
  assert.deepEqual(images.map((i) => i.width), ICON_SIZES);
  for (const image of images) {
    const size = image.width;
    assert.equal(image.height, size);
    assert.deepEqual([image.planes, image.bits], [1, 32], `${size} px entry`);
    const committed = decodePng(image.bytes);
    const rendered = decodePng(await readFile(join(ICON_DIR, `${size}x${size}`, 'ch.tavorin.desktop.png')));
    assert.deepEqual([committed.width, committed.height], [size, size]);
    // A renderer update may move a few anti-aliasing steps; changed artwork moves far more.
    let total = 0;
    for (let i = 0; i < committed.pixels.length; i++) total += Math.abs(committed.pixels[i] - rendered.pixels[i]);
    const mean = total / committed.pixels.length;
    assert.ok(mean <= 1.5, `${size} px is ${mean.toFixed(2)} per channel off the artwork: build windows-icon`);
  }
});
