// ESLint's rules for the page's JavaScript, the build's node tools and the browser tests:
// `npx eslint src/platform/web tests/web` from the repository's root.

import js from '@eslint/js';
import globals from 'globals';

// What emscripten's runtime gives the code it puts around the program.
const emscripten = Object.fromEntries(
  [
    'FS',
    'IDBFS',
    'HEAPU8',
    'HEAPU32',
    'HEAP32',
    'UTF8ToString',
    'allocateUTF8',
    'allocateUTF8OnStack',
    '_malloc',
    '_free',
    'stackSave',
    'stackRestore',
    'addRunDependency',
    'removeRunDependency',
    'mergeInto',
    'LibraryManager',
    'Asyncify',
    'abort',
  ].map((name) => [name, 'readonly'])
);

export default [
  js.configs.recommended,
  {
    rules: {
      // A catch that only needs to know that something failed names the error all the same.
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
    },
  },
  {
    // The page's parts: run in the browser one after another in one script before the
    // program starts; what one part declares at the top (pageWords, say), the others use.
    files: ['src/platform/web/page*.js', 'src/platform/web/indexed_png.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        ...emscripten,
        Module: 'writable',
        module: 'readonly',
        pageWords: 'readonly',
        pageKeys: 'readonly',
        pageStorage: 'readonly',
        indexedPng: 'readonly',
        recordsServerAtBuild: 'readonly',
        // index.html's head: the page's slowest parts begun there
        pageStart: 'readonly',
      },
    },
    rules: {
      'no-unused-vars': ['error', { vars: 'local', caughtErrors: 'none' }],
      'no-redeclare': ['error', { builtinGlobals: false }],
    },
  },
  {
    // The calls the machine makes to the page, put into the program by emscripten.
    files: ['src/platform/web/web_library.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, ...emscripten, Module: 'readonly' },
    },
    // A library function's parameters are the C call's, used or not.
    rules: { 'no-unused-vars': ['error', { args: 'none' }] },
  },
  {
    files: ['src/platform/web/service_worker.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  {
    // The build's tools, run under node.
    files: ['**/*.cjs'],
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
  {
    // The browser tests run under node; the functions they hand to the page run in it.
    files: ['tests/web/**/*.mjs'],
    languageOptions: {
      globals: { ...globals.node, ...globals.browser, ...emscripten, Module: 'readonly' },
    },
  },
];
