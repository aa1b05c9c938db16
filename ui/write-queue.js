// One project's writes run one after the other: a job starts when the one
// before it has ended, whether that one succeeded or failed.

// The caller gets the job's own result or failure; the queue goes on either way.
export function queued(project, job) {
  const run = (project.writing ?? Promise.resolve()).then(() => job());
  project.writing = run.then(
    () => {},
    () => {},
  );
  return run;
}

// Settles once every job queued so far in these projects has ended.
export function allWritten(projects) {
  return Promise.all([...projects].map((project) => project.writing ?? Promise.resolve())).then(() => {});
}
