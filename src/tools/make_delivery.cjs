// Makes the page's files ready to serve, after the link:
//   node make_delivery.cjs SERVICE_WORKER_TEMPLATE DIRECTORY FILE...
// - index.js and index.wasm get copies named by their content (index.HASH.js, index.HASH.wasm),
//   which a server may keep in caches for good; the copy of index.js, in three parts that run
//   one after the other, loads the named wasm;
// - index.html loads those copies, and starts the named wasm's download and compile from its
//   head, so that the wasm arrives and compiles while index.js is still loading;
// - the service worker (sw.js) keeps index.html, the named copies and FILE...;
// - every file but the PNG pictures gets a gzip (.gz) and a brotli (.br) copy beside it, for
//   a server to send to a browser that takes one (node's own zlib makes both).

'use strict';

const { createHash } = require('node:crypto');
const { execFileSync } = require('node:child_process');
const { readFileSync, readdirSync, unlinkSync, writeFileSync } = require('node:fs');
const { join } = require('node:path');
const { brotliCompressSync, constants, gzipSync } = require('node:zlib');

const [template, directory, ...others] = process.argv.slice(2);
const path = (name) => join(directory, name);
const named = (base, extension, bytes) =>
  `${base}.${createHash('sha256').update(bytes).digest('hex').slice(0, 16)}.${extension}`;

// One replacement that must be there, or the file is not the one this tool knows.
function replaced(text, pattern, value, file) {
  if (!pattern.test(text)) {
    throw new Error(`${file} has no ${pattern}`);
  }
  return text.replace(pattern, value);
}

// The named copies of an earlier build go.
for (const name of readdirSync(directory)) {
  if (/^index\.[0-9a-f]{16}\.(js|wasm)(\.gz|\.br)?$/.test(name)) {
    unlinkSync(path(name));
  }
}

const wasm = readFileSync(path('index.wasm'));
const wasmName = named('index', 'wasm', wasm);
writeFileSync(path(wasmName), wasm);
const script = replaced(
  readFileSync(path('index.js'), 'utf8'),
  /wasmBinaryFile="index\.wasm"/,
  `wasmBinaryFile="${wasmName}"`,
  'index.js'
);

// The named index.js in three parts, each run in a task of its own (a part asks for the next
// as it ends; index.html preloads them all): the page's parts to its tabs and replays, the
// page's other parts, emscripten's runtime. The parts share the page's global names.
const splits = [/var recordsServerAtBuild=/, /var moduleOverrides=/];
const parts = [];
let rest = script;
for (const split of splits) {
  const at = rest.search(split);
  if (at <= 0) {
    throw new Error(`index.js has no ${split}`);
  }
  parts.push(rest.slice(0, at));
  rest = rest.slice(at);
}
parts.push(rest);
const partNames = [];
for (let i = parts.length - 1; i >= 0; --i) {
  const next = partNames[0];
  // Each part marks its start, for the page's timeline (bench/web.sh prints it).
  const text =
    `performance.mark("varstapunto: index.js part ${i + 1}");\n` +
    (next
      ? `${parts[i]}\n(function(){var next=document.createElement("script");` +
        `next.src="${next}";document.head.appendChild(next)})();\n`
      : parts[i]);
  const name = named('index', 'js', text);
  writeFileSync(path(name), text);
  partNames.unshift(name);
}
const scriptName = partNames[0];

let page = readFileSync(path('index.html'), 'utf8');
page = replaced(page, /src="index(\.[0-9a-f]{16})?\.js"/, `src="${scriptName}"`, 'index.html');
page = replaced(page, /wasm: 'index(\.[0-9a-f]{16})?\.wasm'/, `wasm: '${wasmName}'`, 'index.html');
page = page.replace(/<link rel="preload" as="script"[^>]*>\n/g, '');
page = replaced(
  page,
  /<\/head>/,
  partNames
    .slice(1)
    .map((name) => `<link rel="preload" as="script" href="${name}">\n`)
    .join('') + '</head>',
  'index.html'
);
writeFileSync(path('index.html'), page);

const kept = ['index.html', ...partNames, wasmName, ...others];
execFileSync(process.execPath, [
  join(__dirname, 'make_service_worker.cjs'),
  template,
  path('sw.js'),
  directory,
  ...kept,
]);

for (const name of [...kept, 'sw.js', 'index.js', 'index.wasm']) {
  if (name.endsWith('.png')) {
    continue; // compressed already
  }
  const bytes = readFileSync(path(name));
  writeFileSync(path(`${name}.gz`), gzipSync(bytes, { level: 9 }));
  writeFileSync(
    path(`${name}.br`),
    brotliCompressSync(bytes, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    })
  );
}
