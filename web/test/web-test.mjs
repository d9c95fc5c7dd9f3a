// Drives the browser build in headless Chromium over the DevTools protocol (Node's own
// WebSocket, on 127.0.0.1) and checks it against the desktop's headless run of the same script:
//  1. the page plays the script given in its address and says so in its title;
//  2. its final state dump and the script's own dump match the desktop's (positions and other
//     numbers within a small tolerance, the same objects, sounds and frame count, no errors);
//  3. its screenshot shows the same scene as the desktop's screenshot of its last frame;
//  4. after a reload the script's dump is still in the data folder (IndexedDB);
//  5. on that unscripted page a mouse click and a touch on the Hop button reach the game.
// scripts/web-test runs the desktop side and passes its files; see its header for the options.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {serve} from '../serve.mjs';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
  options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const required of ['build', 'script', 'seed', 'dt', 'size', 'desktop-state', 'desktop-dump',
                        'desktop-shot', 'dump-name', 'out']) {
  if (options[required] === undefined) {
    console.error(`web-test: --${required} is missing`);
    process.exit(2);
  }
}
const [width, height] = options.size.split('x').map(Number);
const chromiumPath = options.chromium || 'chromium';
const timeoutMs = Number(options.timeout || 120) * 1000;
const POSITION_TOLERANCE = 1e-3;
const NUMBER_TOLERANCE = 1e-4;

let passed = 0;
let failed = 0;
function check(name, problems) {
  if (problems.length === 0) {
    passed++;
    console.log(`web-test: ok   ${name}`);
  } else {
    failed++;
    console.log(`web-test: FAIL ${name}`);
    for (const p of problems.slice(0, 20)) console.log(`    ${p}`);
    if (problems.length > 20) console.log(`    ... and ${problems.length - 20} more`);
  }
  return problems.length === 0;
}

// ---- the DevTools protocol: one connection to the browser, a flat session for the page ----
class DevTools {
  constructor(url) {
    this.socket = new WebSocket(url);
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.socket.addEventListener('message', (event) => {
      const message = JSON.parse(event.data);
      if (message.id !== undefined && this.pending.has(message.id)) {
        const {resolve, reject, method} = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    });
  }
  open() {
    return new Promise((resolve, reject) => {
      this.socket.addEventListener('open', resolve, {once: true});
      this.socket.addEventListener('error', () => reject(new Error('cannot reach the browser')), {once: true});
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    this.socket.send(JSON.stringify(message));
    return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject, method}));
  }
  close() {
    this.socket.close();
  }
}

function launchChromium(profile) {
  const args = [
    '--headless', '--no-sandbox', '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required', '--remote-debugging-address=127.0.0.1',
    '--remote-debugging-port=0', `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
    '--no-first-run', '--no-default-browser-check', '--hide-scrollbars', 'about:blank',
  ];
  const browser = spawn(chromiumPath, args, {stdio: ['ignore', 'ignore', 'pipe']});
  let log = '';
  const endpoint = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`chromium did not start:\n${log}`)), 30000);
    browser.stderr.on('data', (chunk) => {
      log += chunk;
      const match = /DevTools listening on (ws:\/\/127\.0\.0\.1:\d+\/\S+)/.exec(log);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    });
    browser.on('exit', (code) => reject(new Error(`chromium exited (${code}):\n${log}`)));
  });
  return {browser, endpoint};
}

// ---- PNG: just enough to read 8-bit RGB(A) pictures, as both sides write them ----
function readPng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8;
  let header;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('ascii', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      header = {width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], color: body[9],
                interlace: body[12]};
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const channels = {2: 3, 6: 4}[header.color];
  if (header.depth !== 8 || !channels || header.interlace !== 0) {
    throw new Error(`unsupported PNG (depth ${header.depth}, colour type ${header.color})`);
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = header.width * channels;
  const pixels = Buffer.alloc(header.width * header.height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < header.height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + add) & 0xff;
    }
    for (let x = 0; x < header.width; x++) {
      for (let k = 0; k < 3; k++) pixels[(y * header.width + x) * 3 + k] = line[x * channels + k];
    }
    previous = line;
  }
  return {width: header.width, height: header.height, pixels};
}

// ---- comparing state dumps ----
function compareValues(where, a, b, problems, tolerance) {
  if (typeof a === 'number' && typeof b === 'number') {
    if (Math.abs(a - b) > tolerance) problems.push(`${where}: ${a} here, ${b} on the desktop`);
  } else if (Array.isArray(a) && Array.isArray(b)) {
    if (a.length !== b.length) {
      problems.push(`${where}: ${a.length} entries here, ${b.length} on the desktop`);
      return;
    }
    a.forEach((value, i) => compareValues(`${where}[${i}]`, value, b[i], problems, tolerance));
  } else if (a && b && typeof a === 'object' && typeof b === 'object') {
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    for (const key of keys) {
      if (!(key in a)) problems.push(`${where}.${key}: missing here`);
      else if (!(key in b)) problems.push(`${where}.${key}: not on the desktop`);
      else compareValues(`${where}.${key}`, a[key], b[key], problems, tolerance);
    }
  } else if (a !== b) {
    problems.push(`${where}: ${JSON.stringify(a)} here, ${JSON.stringify(b)} on the desktop`);
  }
}

// Everything but the log's information lines, which name the renderer and the files written.
function compareDumps(webText, desktopText) {
  const problems = [];
  let web;
  try {
    web = JSON.parse(webText);
  } catch (e) {
    return [`the page's dump is not JSON: ${e.message}`];
  }
  const desktop = JSON.parse(desktopText);
  if (!Array.isArray(web.scene) || web.scene.length === 0) problems.push('the page dumped no scene');
  compareValues('frames', web.frames, desktop.frames, problems, 0);
  compareValues('gameTime', web.gameTime, desktop.gameTime, problems, 1e-6);
  const webPaths = (web.scene || []).map((o) => o.path);
  const desktopPaths = desktop.scene.map((o) => o.path);
  if (JSON.stringify(webPaths) !== JSON.stringify(desktopPaths)) {
    problems.push(`objects differ: ${JSON.stringify(webPaths)} here, ${JSON.stringify(desktopPaths)} on the desktop`);
  } else {
    web.scene.forEach((object, i) => {
      const other = desktop.scene[i];
      compareValues(`${object.path} position`, object.position, other.position, problems, POSITION_TOLERANCE);
      compareValues(`${object.path} components`, object.components, other.components, problems, NUMBER_TOLERANCE);
    });
  }
  compareValues('sounds', web.sounds, desktop.sounds, problems, 1e-6);
  compareValues('log.errors', (web.log || {}).errors, desktop.log.errors, problems, 0);
  compareValues('game', web.game, desktop.game, problems, NUMBER_TOLERANCE);
  return problems;
}

// ---- the run ----
const root = path.resolve(options.build);
const out = path.resolve(options.out);
fs.mkdirSync(out, {recursive: true});
const scriptText = fs.readFileSync(options.script, 'utf8');
const {server, port} = await serve(root, 0);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'roomhop-chromium-'));
const {browser, endpoint} = launchChromium(profile);
const consoleLines = [];
let tools;

async function main() {
  tools = new DevTools(await endpoint);
  await tools.open();
  const {targetInfos} = await tools.send('Target.getTargets');
  const page = targetInfos.find((t) => t.type === 'page');
  const {sessionId} = await tools.send('Target.attachToTarget', {targetId: page.targetId, flatten: true});
  const send = (method, params) => tools.send(method, params, sessionId);
  tools.listeners.push((message) => {
    if (message.sessionId !== sessionId) return;
    if (message.method === 'Runtime.consoleAPICalled') {
      consoleLines.push(`[${message.params.type}] ` +
                        message.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
    } else if (message.method === 'Runtime.exceptionThrown') {
      const details = message.params.exceptionDetails;
      consoleLines.push(`[exception] ${details.exception?.description ?? details.text}`);
    }
  });
  await send('Runtime.enable');
  await send('Page.enable');
  await send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: false});
  const evaluate = async (expression) => {
    const result = await send('Runtime.evaluate', {expression, returnByValue: true});
    if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.text}`);
    return result.result.value;
  };
  const waitForTitle = async (accept) => {
    const started = Date.now();
    let title = '';
    while (Date.now() - started < timeoutMs) {
      title = await evaluate('document.title').catch(() => '');
      if (accept(title)) return title;
      await new Promise((r) => setTimeout(r, 50));
    }
    return title;
  };

  // 1. The scripted run.
  const query = new URLSearchParams({script: scriptText, seed: options.seed, dt: options.dt, size: options.size});
  if (options.scene !== undefined) query.set('scene', options.scene);
  const pageUrl = `http://127.0.0.1:${port}/index.html`;
  const navigated = Date.now();
  await send('Page.navigate', {url: `${pageUrl}?${query}`});
  const title = await waitForTitle((t) => t === 'roomhop: done' || t.startsWith('roomhop: failed'));
  const loadMs = Date.now() - navigated;
  if (!check('the page plays the script to its end', title === 'roomhop: done' ? [] : [`title: "${title}"`])) {
    return;
  }
  const page1 = await evaluate(`({state: window.roomhopState, firstFrameMs: roomhopPage.firstFrameMs,
                                   files: roomhopDataFiles()})`);
  console.log(`web-test: first frame ${page1.firstFrameMs.toFixed(0)} ms after navigation; ` +
              `script done after ${loadMs} ms`);

  // 2. State dumps against the desktop's.
  fs.writeFileSync(path.join(out, 'web-state.json'), page1.state ?? '');
  check('the final state dump matches the desktop run',
        page1.state ? compareDumps(page1.state, fs.readFileSync(options['desktop-state'], 'utf8'))
                    : ['the page left no state dump']);
  const dumpPath = `/data/${options['dump-name']}`;
  const dumpText = await evaluate(`roomhopReadDataFile(${JSON.stringify(dumpPath)})`).catch(() => null);
  check(`the script's dump (${dumpPath}) matches the desktop's`,
        dumpText ? compareDumps(dumpText, fs.readFileSync(options['desktop-dump'], 'utf8'))
                 : [`${dumpPath} is not in the data folder`]);

  // 3. The screenshot against the desktop's last frame.
  const shot = await send('Page.captureScreenshot', {format: 'png'});
  const shotFile = path.join(out, 'web.png');
  fs.writeFileSync(shotFile, Buffer.from(shot.data, 'base64'));
  {
    const problems = [];
    const web = readPng(fs.readFileSync(shotFile));
    const desktop = readPng(fs.readFileSync(options['desktop-shot']));
    if (web.width !== desktop.width || web.height !== desktop.height) {
      problems.push(`${web.width}x${web.height} here, ${desktop.width}x${desktop.height} on the desktop`);
    } else {
      let total = 0;
      let far = 0;
      const distinct = new Set();
      for (let i = 0; i < web.pixels.length; i += 3) {
        let d = 0;
        for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(web.pixels[i + k] - desktop.pixels[i + k]));
        total += d;
        if (d > 64) far++;
        if (distinct.size < 1000) distinct.add((web.pixels[i] << 16) | (web.pixels[i + 1] << 8) | web.pixels[i + 2]);
      }
      const count = web.pixels.length / 3;
      const mean = total / count;
      console.log(`web-test: screenshot ${shotFile}: mean difference ${mean.toFixed(2)}/255, ` +
                  `${((100 * far) / count).toFixed(2)}% of pixels far off`);
      if (distinct.size < 50) problems.push(`only ${distinct.size} colours: nothing much is drawn`);
      if (mean > 6) problems.push(`mean difference ${mean.toFixed(2)} (at most 6)`);
      if (far / count > 0.02) problems.push(`${((100 * far) / count).toFixed(2)}% of pixels far off (at most 2%)`);
    }
    check('the screenshot shows the desktop\'s scene', problems);
  }

  // 4. The data folder after a reload, with no script.
  // Written through to IndexedDB after the frame that saved it; wait for that to finish.
  const settled = await send('Runtime.evaluate', {
    expression: `new Promise((resolve) => {
      const started = Date.now();
      const timer = setInterval(() => {
        const idle = !roomhopPage.syncing && !roomhopPage.dataChanged;
        if (idle || Date.now() - started > 10000) { clearInterval(timer); resolve(idle); }
      }, 20);
    })`,
    awaitPromise: true, returnByValue: true});
  if (!settled.result.value) console.log('web-test: the data folder was still being written after 10 s');
  // The same scene again, without the script.
  const reloadQuery = options.scene !== undefined ? `?${new URLSearchParams({scene: options.scene})}` : '';
  await send('Page.navigate', {url: `${pageUrl}${reloadQuery}`});
  const title2 = await waitForTitle((t) => t === 'roomhop: running' || t.startsWith('roomhop: failed'));
  const reloaded = title2 === 'roomhop: running'
    ? await evaluate(`roomhopReadDataFile(${JSON.stringify(dumpPath)})`).catch(() => null) : null;
  if (title2 === 'roomhop: running') {
    // For the report, not a condition: how fast an unscripted page runs on this machine.
    const before = await evaluate('roomhopPage.frames');
    await new Promise((r) => setTimeout(r, 2000));
    const frames = (await evaluate('roomhopPage.frames')) - before;
    const firstFrame = await evaluate('roomhopPage.firstFrameMs');
    console.log(`web-test: reloaded page: first frame ${firstFrame.toFixed(0)} ms after navigation ` +
                `(files compressed once already), ${(frames / 2).toFixed(0)} frames a second (real time)`);
  }
  check('the data folder survives a reload',
        title2 !== 'roomhop: running' ? [`title after the reload: "${title2}"`]
        : reloaded === null ? [`${dumpPath} is gone after the reload`]
        : reloaded !== dumpText ? [`${dumpPath} changed across the reload`] : []);
  if (title2 !== 'roomhop: running') return;

  // 5. A player's input: the browser's own mouse and touch events, through SDL's page code and
  // the canvas's scaling, at the button's place on the page.
  const live = async () => JSON.parse(await evaluate('roomhopStateNow()'));
  const hops = (state) => {
    for (const object of state.scene) {
      for (const component of object.components) if (component.type === 'DemoDirector') return component.hops;
    }
    return undefined;
  };
  const waitForHops = async (count) => {
    const started = Date.now();
    while (Date.now() - started < 5000) {
      if (hops(await live()) === count) return true;
      await new Promise((r) => setTimeout(r, 50));
    }
    return false;
  };
  const state = await live();
  const label = state.scene.find((o) => o.path === 'Demo/Canvas/Hop Button/Label');
  const problems = [];
  if (!label) {
    problems.push('no Demo/Canvas/Hop Button/Label in the scene');
  } else {
    // Interface positions are screen pixels from the bottom-left; the canvas fills the page.
    const x = label.position[0];
    const y = height - label.position[1];
    const before = hops(state);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await send('Input.dispatchMouseEvent', {type, x, y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0,
                                              clickCount: 1});
      await new Promise((r) => setTimeout(r, 50));
    }
    if (!(await waitForHops(before + 1))) problems.push(`a click at (${x}, ${y}) made no hop`);
    await send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id: 1}]});
    await new Promise((r) => setTimeout(r, 50));
    await send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    if (!(await waitForHops(before + 2))) problems.push(`a touch at (${x}, ${y}) made no hop`);
  }
  check('a click and a touch on the Hop button each make a hop', problems);
}

let exitCode = 0;
try {
  await main();
} catch (e) {
  check('the browser run', [e.message]);
} finally {
  if (failed > 0 && consoleLines.length) {
    console.log('web-test: the page\'s console:');
    for (const line of consoleLines.slice(-40)) console.log(`    ${line}`);
  }
  // The profile folder goes once the browser has let go of it.
  const exited = new Promise((resolve) => {
    if (browser.exitCode !== null) resolve();
    else browser.once('exit', resolve);
  });
  if (tools) await tools.send('Browser.close').catch(() => {});
  const timer = setTimeout(() => browser.kill('SIGKILL'), 5000);
  await exited;
  clearTimeout(timer);
  if (tools) tools.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true, maxRetries: 5});
  fs.writeFileSync(path.join(out, 'console.log'), consoleLines.join('\n') + '\n');
  if (failed > 0) exitCode = 1;
}
console.log(`web-test: ${passed} passed, ${failed} failed`);
process.exit(exitCode);
