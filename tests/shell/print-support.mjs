// Printing to a file in the real window, as a user does: the program's print dialog is driven
// through the accessibility bus (tests/shell/atspi-print.py), "Print to File" is chosen and
// "Print" pressed; the PDF the toolkit writes is then read with poppler's tools. Nothing of the
// program is replaced: the page's print, the shell's page setup and the engine's print all run as
// they do for a user, so this works with the shipped executable as well as the testable one.
//
//   const home = await makePrintingHome(display);      // a fresh home with its own session bus
//   const app = launch(SHIPPED, home.env);               // or launchScripted(home, …)
//   … make the page print …
//   const { file, dialog } = await printToFile(home, join(home.root, 'report.pdf'));
//   (await pdfText(file)).includes('WOCHENRAPPORT'); (await pdfInk(file)) > 0.01;
//   await home.remove();                                 // stops the bus, removes the home
import { access, mkdir, readFile, rename, stat, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { exitOf, launch, makeHome, runCommand, sleep, waitFor, x11 } from './harness.mjs';

const DRIVER = join(import.meta.dirname, 'atspi-print.py');
export const PRINT_DIALOG_TITLE = 'Print';
export const FILE_PRINTER = 'Print to File';

/**
 * A fresh home (harness `makeHome`) with a session bus of its own, which starts the
 * accessibility bus the print dialog is read through, and a Documents folder named in
 * user-dirs.dirs, where "Print to File" writes. `remove()` also stops the bus.
 * @param {string} display the X display
 * @param {Record<string, string>} [extra] more environment for the program
 */
export async function makePrintingHome(display, extra = {}) {
  // An accessibility bus left on the X server by an earlier home would be looked up first.
  await x11('xprop', ['-root', '-remove', 'AT_SPI_BUS'], display);
  const home = await makeHome(display, extra);
  const socket = join(home.root, 'bus');
  home.env.DBUS_SESSION_BUS_ADDRESS = `unix:path=${socket}`;
  const bus = launch('dbus-daemon', home.env, ['--session', '--nofork', `--address=${home.env.DBUS_SESSION_BUS_ADDRESS}`]);
  await waitFor('the session bus', () => access(socket).then(() => true, () => false));
  home.documents = join(home.home, 'Documents');
  await mkdir(home.documents, { recursive: true });
  await writeFile(join(home.env.XDG_CONFIG_HOME, 'user-dirs.dirs'), 'XDG_DOCUMENTS_DIR="$HOME/Documents"\n');
  const removeHome = home.remove;
  home.remove = async () => {
    bus.child.kill('SIGTERM');
    await exitOf(bus, 'the session bus', 20_000).catch(() => {});
    await removeHome();
  };
  return home;
}

/** The print dialog as the accessibility bus shows it, or null (also while it is going away). */
export async function printDialogState(home, title = PRINT_DIALOG_TITLE) {
  try {
    const { stdout } = await runCommand('/usr/bin/python3', [DRIVER, 'state', title], { env: home.env });
    return JSON.parse(stdout);
  } catch {
    return null;
  }
}

async function driver(home, ...args) {
  const { stdout } = await runCommand('/usr/bin/python3', [DRIVER, ...args], { env: home.env });
  return JSON.parse(stdout);
}

/** Whether `file` holds a whole PDF: the toolkit writes it in pieces, "%%EOF" comes last. */
async function wholePdf(file) {
  const bytes = await readFile(file).catch(() => null);
  return bytes !== null && bytes.subarray(-1024).includes('%%EOF');
}

/**
 * Waits for the program's print dialog (opened by the page's print), chooses "Print to File",
 * presses "Print" and waits until the PDF is written whole; moves it to `output`.
 * Resolves with { file: output, dialog }: `dialog` is what the dialog showed when "Print" was
 * pressed ({ printers, chosen, output, paper, orientation, buttons }). Fails when no dialog
 * shows within `timeout` ms, when the dialog offers no file printer, or when its output file
 * already exists (an earlier print not moved away would be overwritten). With `orientation`
 * ("Portrait", "Landscape"…), the page is first turned that way on the dialog's page setup tab,
 * as a user may do.
 * @param {{ env: Record<string, string>, home: string }} home a home made by makePrintingHome
 * @param {string} output where the PDF goes
 * @param {{ timeout?: number, title?: string, orientation?: string }} [options]
 */
export async function printToFile(home, output, { timeout = 90_000, title = PRINT_DIALOG_TITLE, orientation } = {}) {
  await waitFor(`the print dialog "${title}"`, async () => (await printDialogState(home, title))?.printers.includes(FILE_PRINTER), {
    timeout,
    interval: 200,
  });
  // The dialog picks its printer and page setup asynchronously: choose the file printer, then
  // wait until it is chosen and shows where it writes, and the page setup is there.
  const dialog = await waitFor(
    'the file printer to be chosen',
    async () => {
      const state = await printDialogState(home, title);
      if (state && state.chosen !== FILE_PRINTER) await driver(home, 'choose', title, FILE_PRINTER).catch(() => false);
      if (state?.orientation && orientation && state.orientation !== orientation) {
        await driver(home, 'turn', title, orientation).catch(() => false);
        return null;
      }
      return state?.chosen === FILE_PRINTER && state.output && state.paper && state.orientation ? state : null;
    },
    { timeout: 30_000, interval: 200 },
  );
  // The dialog names a file in the home folder "~/…".
  const written = dialog.output.replace(/^~(?=\/)/, home.home);
  if (await access(written).then(() => true, () => false)) {
    throw new Error(`the print dialog would overwrite ${written}`);
  }
  if (!(await driver(home, 'press', title, 'Print'))) throw new Error('no "Print" button in the print dialog');
  await waitFor(`the printed file ${written}`, () => wholePdf(written), { timeout, interval: 100 });
  // Whole, and no longer growing.
  for (let size = -1; ; await sleep(200)) {
    const now = (await stat(written)).size;
    if (now === size) break;
    size = now;
  }
  await rename(written, output);
  return { file: output, dialog };
}

/** { pages, width, height } of a PDF, the first page's size in points. */
export async function pdfInfo(file) {
  const { stdout } = await runCommand('pdfinfo', [file]);
  const pages = Number(/^Pages:\s+(\d+)/m.exec(stdout)?.[1] ?? 0);
  const size = /^Page size:\s+([\d.]+) x ([\d.]+) pts/m.exec(stdout);
  return { pages, width: Math.round(Number(size?.[1] ?? 0)), height: Math.round(Number(size?.[2] ?? 0)) };
}

/**
 * The text of a PDF (pdftotext, layout order), whitespace runs as one space and ligatures
 * ("ﬁ") as their letters.
 */
export async function pdfText(file) {
  const { stdout } = await runCommand('pdftotext', [file, '-'], { maxBuffer: 64 * 1024 * 1024 });
  return stdout.normalize('NFKC').replace(/\s+/g, ' ').trim();
}

/**
 * The share of a page's pixels that are not white (0 for a blank page), rendered in grey at
 * `dpi` by pdftoppm.
 */
export async function pdfInk(file, { page = 1, dpi = 30 } = {}) {
  const { stdout } = await runCommand('pdftoppm', ['-gray', '-r', String(dpi), '-f', String(page), '-l', String(page), file], {
    encoding: 'buffer',
    maxBuffer: 64 * 1024 * 1024,
  });
  // A binary PGM: "P5", width, height, maxval, then one byte per pixel.
  const header = /^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(stdout.subarray(0, 64).toString('latin1'));
  if (!header) throw new Error('pdftoppm gave no grey image');
  const [head, width, height] = header;
  const pixels = stdout.subarray(head.length, head.length + Number(width) * Number(height));
  let ink = 0;
  for (const value of pixels) if (value < 240) ink += 1;
  return ink / pixels.length;
}
