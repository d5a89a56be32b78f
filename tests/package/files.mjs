// Helpers of the package suite: commands, desktop entries and installed icons.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { pngHeader } from '../../packaging/ico.mjs';

export const BUILD_DIR = resolve(process.env.TAVORIN_BUILD_DIR ?? 'build');
export const VERSION = process.env.TAVORIN_VERSION;
export const APP_ID = 'ch.tavorin.desktop';
export const ICON_SIZES = [16, 32, 48, 64, 128, 256];

const exec = promisify(execFile);

/** Runs a command; a failure carries its output, which is what a reader of the test needs. */
export async function run(command, args, options = {}) {
  try {
    return await exec(command, args, { maxBuffer: 64 << 20, ...options });
  } catch (error) {
    error.message += `\n${error.stdout ?? ''}${error.stderr ?? ''}`;
    throw error;
  }
}

/** The keys of the [Desktop Entry] group, localised keys included ("Comment[fr]"). */
export function desktopEntry(text) {
  const entry = {};
  let group = null;
  for (const line of text.split('\n')) {
    if (line.startsWith('[')) group = line.trim();
    else if (group === '[Desktop Entry]' && line.includes('=') && !line.startsWith('#')) {
      const at = line.indexOf('=');
      entry[line.slice(0, at).trim()] = line.slice(at + 1).trim();
    }
  }
  return entry;
}

/** Paths (relative to a data folder such as usr/share) of every installed file of the application. */
export function installedDataFiles() {
  return [
    `applications/${APP_ID}.desktop`,
    `metainfo/${APP_ID}.metainfo.xml`,
    `icons/hicolor/scalable/apps/${APP_ID}.svg`,
    `doc/tavorin/copyright`,
    ...ICON_SIZES.map((n) => `icons/hicolor/${n}x${n}/apps/${APP_ID}.png`),
  ];
}

/** Fails unless each hicolor size folder holds a PNG of that size for `icon`. */
export async function checkIcons(shareDir, icon, assert) {
  for (const n of ICON_SIZES) {
    const header = pngHeader(await readFile(join(shareDir, `icons/hicolor/${n}x${n}/apps/${icon}.png`)));
    assert.deepEqual([header.width, header.height, header.depth, header.colour], [n, n, 8, 6], `${n} px icon`);
  }
  const svg = await readFile(join(shareDir, `icons/hicolor/scalable/apps/${icon}.svg`), 'utf8');
  assert.match(svg, /<svg\b/);
}
