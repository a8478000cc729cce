// Writes the service worker with the page's files and a version made of their content:
//   node make_service_worker.cjs TEMPLATE OUTPUT DIRECTORY FILE...
// The first FILE is also kept as the page's own address, "./".

'use strict';

const { createHash } = require('node:crypto');
const { readFileSync, writeFileSync } = require('node:fs');
const { join } = require('node:path');

const [template, output, directory, ...files] = process.argv.slice(2);

const hash = createHash('sha256');
for (const file of files) {
  hash
    .update(file)
    .update('\0')
    .update(readFileSync(join(directory, file)));
}
const version = hash.digest('hex').slice(0, 16);
const kept = ['./', ...files];
// Each placeholder in its place, or the template is not the one this tool knows.
function replaced(text, placeholder, value) {
  if (!text.includes(placeholder)) {
    throw new Error(`${template} has no ${placeholder}`);
  }
  return text.replace(placeholder, value);
}
let worker = readFileSync(template, 'utf8');
worker = replaced(worker, '@VERSION@', version);
worker = replaced(worker, "['@FILES@']", JSON.stringify(kept));
writeFileSync(output, worker);
