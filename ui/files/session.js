// The session preference: the open files on disk, in strip order, to come back next time.

// Null when no tab is on disk (only unsaved work is open).
export function sessionFrom(tabs, projects, activePath, sideManual) {
  const onDisk = tabs.filter((tab) => Boolean(projects.get(tab.projectId)?.folder) && tab.savedDoc != null);
  if (!onDisk.length) return null;
  const paths = onDisk.map((tab) => tab.path);
  return { tabs: paths, active: paths.includes(activePath) ? activePath : null, side: sideManual };
}
