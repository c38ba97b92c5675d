// zephrin: MIT licence, Copyright the zephrin developers (see LICENSE).
//
// One run of the program, for the page. The page posts the chosen file, and
// whether to check it rather than sort it; the worker puts it as ZEPHRIN.DAT
// in a file system of this run's own, runs the program on it (with --check
// for a check), and posts the text screen whenever a line is complete or the
// speaker changes, the speaker's pitch (0 when silent) with the time it
// changed, and at the end the exit status with the report, the text the
// program wrote to standard output and the lines it wrote to standard error.
// A file the browser cannot read ends the worker with a message that says
// so, before the program starts. The program runs here, not on the page's
// thread, because its tone is a busy wait: there it would freeze the page,
// and the failure line would be painted only after the tone.
importScripts('zephrin.js');

const COLUMNS = 80;
const ROWS = 25;
const BLANK = 0x20;

// The screen as the video BIOS keeps it: a character and an attribute for
// each cell, and the cursor.
const characters = new Uint8Array(COLUMNS * ROWS).fill(BLANK);
const attributes = new Uint8Array(COLUMNS * ROWS).fill(0x07);
let attribute = 0x07;
let cursor = 0;

// The bytes of standard output, for the page to tell what happened in
// words, and of standard error: the reasons the program gives.
const output = [];
const errors = [];

// The program's texts quote the file's own bytes, which are UTF-8 in most
// files saved today; others are read as what the browser calls Latin-1,
// Windows' Western code page, which a file saved as "ANSI" is written in.
function decode(bytes) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch (error) {
    return new TextDecoder('latin1').decode(bytes);
  }
}

function postScreen() {
  postMessage({ screen: { characters, attributes } });
}

function newLine() {
  cursor = (Math.floor(cursor / COLUMNS) + 1) * COLUMNS;
  if (cursor < COLUMNS * ROWS) return;
  characters.copyWithin(0, COLUMNS);
  attributes.copyWithin(0, COLUMNS);
  characters.fill(BLANK, cursor - COLUMNS);
  attributes.fill(attribute, cursor - COLUMNS);
  cursor -= COLUMNS;
}

// Each byte the program writes to standard output. A line end is a new
// line at its start, as the text mode's CR LF is on DOS; a character in the
// last column moves the cursor on to the next line.
function put(byte) {
  output.push(byte);
  if (byte === 0x0a) {
    newLine();
    postScreen();
  } else if (byte === 0x0d) {
    cursor -= cursor % COLUMNS;
  } else {
    characters[cursor] = byte;
    attributes[cursor] = attribute;
    if (++cursor % COLUMNS === 0) {
      cursor -= COLUMNS;
      newLine();
    }
  }
}

onmessage = (event) => {
  const { file, check } = event.data;
  let data;
  try {
    data = new Uint8Array(new FileReaderSync().readAsArrayBuffer(file));
  } catch (error) {
    // A folder, a file gone since it was chosen, or one the browser may
    // not read: the page says so in words.
    postMessage({ unreadable: error.name });
    return;
  }
  const program = {
    arguments: check ? ['--check'] : [],
    stdout: put,
    stderr: (byte) => errors.push(byte),
    setAttribute: (value) => {
      attribute = value;
    },
    clearScreen: () => {
      characters.fill(BLANK);
      attributes.fill(attribute);
      cursor = 0;
      postScreen();
    },
    soundSpeaker: (frequency) => {
      postScreen();
      postMessage({ speaker: frequency, at: performance.now() });
    },
    preRun: [
      () => {
        program.FS.writeFile('ZEPHRIN.DAT', data);
      },
    ],
    onExit: (status) => {
      postScreen();
      const report = program.FS.analyzePath('ZEPHRIN.OUT').exists ? program.FS.readFile('ZEPHRIN.OUT') : null;
      const reasons = decode(Uint8Array.from(errors)).split('\n');
      // What follows the last line's end is a line only if it is not empty.
      if (reasons[reasons.length - 1] === '') reasons.pop();
      postMessage({ status, report, output: decode(Uint8Array.from(output)), reasons });
    },
    onAbort: (reason) => {
      postMessage({ error: String(reason) });
    },
  };
  createZephrin(program).catch((reason) => postMessage({ error: String(reason) }));
};
