// Runs one browser test file under node's test runner, or reports it skipped (exit 77)
// when Chromium or the node modules are not installed (`make test-deps` installs both).
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const SKIP_STATUS = 77;
const file = process.argv[2];

const onPath = (name) => (process.env.PATH || '').split(':').some((dir) => existsSync(join(dir, name)));
if (!existsSync(join(here, 'node_modules', 'playwright-core'))) {
  console.log('skipped: tests/e2e/node_modules is missing (run `make test-deps`)');
  process.exit(SKIP_STATUS);
}
if (!process.env.CHROMIUM && !onPath('chromium') && !onPath('chromium-browser')) {
  console.log('skipped: no chromium on PATH');
  process.exit(SKIP_STATUS);
}
const result = spawnSync(process.execPath, ['--test', '--test-reporter=spec', join(here, file)], {
  stdio: 'inherit',
  cwd: here,
});
process.exit(result.status ?? 1);
