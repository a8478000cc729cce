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
  hash.update(file).update('\0').update(readFileSync(join(directory, file)));
}
const version = hash.digest('hex').slice(0, 16);
const kept = ['./', ...files];
writeFileSync(output, readFileSync(template, 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(kept)));
