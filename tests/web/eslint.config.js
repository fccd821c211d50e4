// The page's scripts, their tests and benchmarks, linted with ESLint's recommended
// rules: the page's modules run in browsers, the tests in node (and pass
// functions into pages, where browser globals hold).
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  // An object's rest after the keys taken out is how a copy without them is made.
  { rules: { 'no-unused-vars': ['error', { ignoreRestSiblings: true }] } },
  {
    files: ['src/web/**/*.js'],
    languageOptions: { globals: { ...globals.browser, ...globals.serviceworker } },
  },
  {
    files: ['tests/web/**/*.js', 'bench/web/**/*.js'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  { ignores: ['**/node_modules/', 'build/'] },
];
