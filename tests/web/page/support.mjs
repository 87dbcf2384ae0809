// What the browser tests share: the built page served from a local static server, and a
// fresh headless Chromium that visits it.

import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

const root = new URL('../../..', import.meta.url).pathname;
export const site = process.env.ZAVRO_WEB_SITE ?? join(root, 'build', 'web', 'bin');
// The page is built apart from the tests, by scripts/build-web (scripts/test runs it first).
if (!existsSync(join(site, 'zavro-web.wasm'))) {
  throw new Error(`no web build in ${site}: run scripts/build-web first`);
}

const require = createRequire(join(root, 'web', 'page', 'package.json'));
export const puppeteer = require('puppeteer-core');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
};

// A plain static server, as any web host is: no special headers, only the file's date, so that
// the browser asks again with it and keeps what has not changed, as it does from any host.
export function serve(folder) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    try {
      const modified = (await stat(file)).mtime.toUTCString();
      if (request.headers['if-modified-since'] === modified) {
        response.writeHead(304);
        response.end();
        return;
      }
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream', 'Last-Modified': modified });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Runs `body` with a browser and the page's address, and cleans both up whatever happens.
export async function withPage(body) {
  const server = await serve(site);
  const profile = await mkdtemp(join(tmpdir(), 'zavro-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.ZAVRO_CHROMIUM ?? '/usr/bin/chromium',
    userDataDir: profile,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    const url = `http://127.0.0.1:${server.address().port}/`;
    return await body({ browser, page, url, errors });
  } finally {
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
}

// The scenes the native recorder lists after title-screen key `key`, in order.
export function nativeScenes(recorder, key) {
  const listing = execFileSync(recorder, ['--data', site, '--keys', key, '--scenes'], { encoding: 'utf8' });
  return listing.trim().split('\n').slice(1).map((line) => {
    const [name, first, last, from, , ...title] = line.trim().split(/\s+/);
    return { name, first: Number(first), last: Number(last), from, title: title.join(' ') };
  });
}

// Opens the page's director's cut for title-screen key `key` at `at`, and waits for the frame
// of `retrace` on the canvas.
export async function openDirectorAt(page, url, key, at, retrace = at) {
  await page.goto(`${url}?director&sound=${key}&at=${at}`);
  await page.waitForFunction((r) => window.zavroDirector?.state.shown === r && window.zavroStats.framesShown > 0,
                             { timeout: 60000 }, retrace);
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Runs a test's body and sets the exit status CTest reads.
export function run(name, body) {
  body().then(
    () => console.log(`${name}: passed`),
    (error) => {
      console.error(`${name}: FAILED: ${error.stack ?? error}`);
      process.exitCode = 1;
    });
}
