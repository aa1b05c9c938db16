// One project's writes run one after the other: a job starts when the one
// before it has ended, whether that one succeeded or failed.

const running = new Set();

// The caller gets the job's own result or failure; the queue goes on either way.
export function queued(project, job) {
  const run = (project.writing ?? Promise.resolve()).then(() => job());
  const ended = run.then(
    () => {},
    () => {},
  );
  project.writing = ended;
  running.add(ended);
  ended.then(() => running.delete(ended));
  return run;
}

// Settles once no job of any project is waiting or running, closed projects
// included: jobs queued meanwhile are waited for too.
export async function allWritten() {
  while (running.size) await Promise.all([...running]);
}
