// Starts one program under the current X display and prints, as one JSON line,
// when its window mapped, when a wide run of one colour reached the screen, and
// the memory and CPU of its process tree a while later.
//
// Memory is given twice: the kernel's proportional set size, which splits a
// shared page among every process on the machine that maps it (so it drops
// while other WebKit programs run), and the same split among the program's own
// processes only (`own_pss_kb`, from the page frame numbers, readable as root),
// which is what the program holds on a machine where it runs alone.
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MAX_PROCS = 64 };

typedef struct {
  const char* title;
  unsigned rgb;
  int tolerance;
  int min_run;  // pixels in one row: wider than any icon, narrower than the button
  int settle_ms;
  int idle_ms;
  int timeout_ms;
  char** command;
} Options;

typedef struct {
  int pid;
  char name[64];
  long pss_kb;
  double own_pss_kb;
  double cpu_ms;  // own and reaped children's, user and system
} Proc;

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void usage(void) {
  fprintf(stderr,
          "usage: startup-probe [--title T] [--colour RRGGBB] [--tolerance N] [--min-run PX]\n"
          "                     [--settle-ms MS] [--idle-ms MS] [--timeout-ms MS] -- COMMAND...\n");
  exit(2);
}

static Options parse(int argc, char** argv) {
  Options o = {"Trelvik", 0x0B6E69, 3, 120, 5000, 3000, 20000, NULL};
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (strcmp(a, "--") == 0) {
      o.command = argv + i + 1;
      break;
    }
    if (i + 1 >= argc) usage();
    const char* v = argv[++i];
    if (strcmp(a, "--title") == 0) o.title = v;
    else if (strcmp(a, "--colour") == 0) o.rgb = (unsigned)strtoul(v, NULL, 16);
    else if (strcmp(a, "--tolerance") == 0) o.tolerance = atoi(v);
    else if (strcmp(a, "--min-run") == 0) o.min_run = atoi(v);
    else if (strcmp(a, "--settle-ms") == 0) o.settle_ms = atoi(v);
    else if (strcmp(a, "--idle-ms") == 0) o.idle_ms = atoi(v);
    else if (strcmp(a, "--timeout-ms") == 0) o.timeout_ms = atoi(v);
    else usage();
  }
  if (!o.command || !o.command[0]) usage();
  return o;
}

static int window_titled(Display* dpy, Window w, const char* title) {
  Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  Atom net_name = XInternAtom(dpy, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = NULL;
  int match = 0;
  if (XGetWindowProperty(dpy, w, net_name, 0, 256, False, utf8, &type, &format, &n, &after, &data) == Success &&
      data) {
    match = strcmp((const char*)data, title) == 0;
    XFree(data);
    if (match) return 1;
  }
  char* name = NULL;
  if (XFetchName(dpy, w, &name) && name) {
    match = strcmp(name, title) == 0;
    XFree(name);
  }
  return match;
}

static int close_to(unsigned a, unsigned b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = (int)((a >> shift) & 0xff) - (int)((b >> shift) & 0xff);
    if (d > tolerance || d < -tolerance) return 0;
  }
  return 1;
}

// The window's pixels, read through shared memory where the server offers it:
// polling a full window every few milliseconds through the socket would load
// the X server (and so the program measured) with copies.
typedef struct {
  XImage* img;
  XShmSegmentInfo shm;
  int shared;
} Grab;

static void grab_free(Display* dpy, Grab* g) {
  if (!g->img) return;
  if (g->shared) {
    XShmDetach(dpy, &g->shm);
    XDestroyImage(g->img);
    shmdt(g->shm.shmaddr);
  } else {
    XDestroyImage(g->img);
  }
  g->img = NULL;
}

static int grab(Display* dpy, Window w, Grab* g) {
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(dpy, w, &attrs) || attrs.map_state != IsViewable) return 0;
  if (g->img && (g->img->width != attrs.width || g->img->height != attrs.height)) grab_free(dpy, g);
  if (!g->img && XShmQueryExtension(dpy)) {
    g->img = XShmCreateImage(dpy, attrs.visual, (unsigned)attrs.depth, ZPixmap, NULL, &g->shm, (unsigned)attrs.width,
                             (unsigned)attrs.height);
    if (g->img) {
      g->shm.shmid = shmget(IPC_PRIVATE, (size_t)g->img->bytes_per_line * (size_t)g->img->height, IPC_CREAT | 0600);
      g->shm.shmaddr = g->img->data = shmat(g->shm.shmid, NULL, 0);
      g->shm.readOnly = False;
      shmctl(g->shm.shmid, IPC_RMID, NULL);  // gone once both sides detach
      g->shared = g->shm.shmaddr != (char*)-1 && XShmAttach(dpy, &g->shm);
      if (!g->shared) {
        g->img->data = NULL;
        XDestroyImage(g->img);
        g->img = NULL;
      }
    }
  }
  if (g->shared) return XShmGetImage(dpy, w, g->img, 0, 0, AllPlanes);
  grab_free(dpy, g);
  g->img = XGetImage(dpy, w, 0, 0, (unsigned)attrs.width, (unsigned)attrs.height, AllPlanes, ZPixmap);
  return g->img != NULL;
}

static unsigned pixel_at(const XImage* img, int x, int y) {
  if (img->bits_per_pixel == 32)
    return ((const unsigned*)(const void*)(img->data + (size_t)y * (size_t)img->bytes_per_line))[x] & 0xffffff;
  return (unsigned)XGetPixel((XImage*)img, x, y) & 0xffffff;
}

// True when some row of the window holds min_run pixels of the colour in a row.
static int colour_run_on_screen(Display* dpy, Window w, const Options* o, Grab* g) {
  if (!grab(dpy, w, g)) return 0;
  const XImage* img = g->img;
  for (int y = 0; y < img->height; ++y) {
    int run = 0;
    for (int x = 0; x < img->width; ++x) {
      if (!close_to(pixel_at(img, x, y), o->rgb, o->tolerance))
        run = 0;
      else if (++run >= o->min_run)
        return 1;
    }
  }
  return 0;
}

static int parent_of(int pid) {
  char path[64], buf[512];
  snprintf(path, sizeof path, "/proc/%d/stat", pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  const size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  const char* close_paren = strrchr(buf, ')');
  int ppid = -1;
  if (close_paren) sscanf(close_paren + 2, "%*c %d", &ppid);
  return ppid;
}

static void read_proc(Proc* p) {
  char path[64], buf[1024];
  // The name is argv[0]'s last part: comm cuts WebKit's names at 15 bytes.
  snprintf(path, sizeof path, "/proc/%d/cmdline", p->pid);
  FILE* f = fopen(path, "r");
  p->name[0] = 0;
  if (f) {
    const size_t n = fread(buf, 1, sizeof buf - 1, f);
    buf[n] = 0;  // argv[0] ends at the first NUL
    const char* slash = strrchr(buf, '/');
    const char* base = slash ? slash + 1 : buf;
    const size_t len = strnlen(base, sizeof p->name - 1);
    memcpy(p->name, base, len);
    p->name[len] = 0;
    fclose(f);
  }
  snprintf(path, sizeof path, "/proc/%d/smaps_rollup", p->pid);
  p->pss_kb = 0;
  if ((f = fopen(path, "r"))) {
    while (fgets(buf, sizeof buf, f))
      if (sscanf(buf, "Pss: %ld kB", &p->pss_kb) == 1) break;
    fclose(f);
  }
  snprintf(path, sizeof path, "/proc/%d/stat", p->pid);
  p->cpu_ms = 0;
  if ((f = fopen(path, "r"))) {
    const size_t n = fread(buf, 1, sizeof buf - 1, f);
    buf[n] = 0;
    fclose(f);
    const char* close_paren = strrchr(buf, ')');
    unsigned long utime = 0, stime = 0;
    long cutime = 0, cstime = 0;
    if (close_paren &&
        sscanf(close_paren + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu %ld %ld", &utime, &stime,
               &cutime, &cstime) == 4)
      p->cpu_ms = (double)(utime + stime + (unsigned long)(cutime + cstime)) * 1000.0 / (double)sysconf(_SC_CLK_TCK);
  }
}

// The program and every process below it, the program first.
static int process_tree(int root, Proc* out) {
  int n = 0;
  out[n++].pid = root;
  for (int grew = 1; grew;) {
    grew = 0;
    DIR* dir = opendir("/proc");
    if (!dir) break;
    for (struct dirent* e; (e = readdir(dir)) && n < MAX_PROCS;) {
      if (!isdigit((unsigned char)e->d_name[0])) continue;
      const int pid = atoi(e->d_name);
      int known = 0, parent_known = 0;
      const int ppid = parent_of(pid);
      for (int i = 0; i < n; ++i) {
        known |= out[i].pid == pid;
        parent_known |= out[i].pid == ppid;
      }
      if (!known && parent_known) {
        out[n++].pid = pid;
        grew = 1;
      }
    }
    closedir(dir);
  }
  for (int i = 0; i < n; ++i) read_proc(&out[i]);
  return n;
}

// Resident page frames of one process: those of every mapping that holds any.
typedef struct {
  unsigned long long* pfn;
  size_t n, cap;
} Frames;

static void add_frame(Frames* f, unsigned long long pfn) {
  if (f->n == f->cap) {
    f->cap = f->cap ? f->cap * 2 : 65536;
    f->pfn = realloc(f->pfn, f->cap * sizeof *f->pfn);
  }
  f->pfn[f->n++] = pfn;
}

static Frames resident_frames(int pid) {
  Frames frames = {NULL, 0, 0};
  char path[64], line[512];
  snprintf(path, sizeof path, "/proc/%d/smaps", pid);
  FILE* smaps = fopen(path, "r");
  snprintf(path, sizeof path, "/proc/%d/pagemap", pid);
  FILE* pagemap = fopen(path, "r");
  if (!smaps || !pagemap) {
    if (smaps) fclose(smaps);
    if (pagemap) fclose(pagemap);
    return frames;
  }
  const long page = sysconf(_SC_PAGESIZE);
  unsigned long start = 0, end = 0;
  long rss = 0;
  while (fgets(line, sizeof line, smaps)) {
    unsigned long a, b;
    if (sscanf(line, "%lx-%lx ", &a, &b) == 2 && strchr(line, '-') < strchr(line, ' ')) {
      start = a;
      end = b;
      continue;
    }
    // Reservations (JavaScript heaps keep gigabytes) hold no pages: skip them.
    if (sscanf(line, "Rss: %ld kB", &rss) != 1 || rss == 0) continue;
    enum { CHUNK = 4096 };
    static unsigned long long entries[CHUNK];
    for (unsigned long at = start; at < end;) {
      const size_t want = (end - at) / (unsigned long)page < CHUNK ? (end - at) / (unsigned long)page : CHUNK;
      if (fseeko(pagemap, (off_t)(at / (unsigned long)page * sizeof entries[0]), SEEK_SET) != 0) break;
      const size_t got = fread(entries, sizeof entries[0], want, pagemap);
      for (size_t i = 0; i < got; ++i)
        if ((entries[i] >> 63) & 1) add_frame(&frames, entries[i] & ((1ULL << 55) - 1));
      if (got < want) break;
      at += got * (unsigned long)page;
    }
  }
  fclose(smaps);
  fclose(pagemap);
  return frames;
}

static int by_value(const void* a, const void* b) {
  const unsigned long long x = *(const unsigned long long*)a, y = *(const unsigned long long*)b;
  return x < y ? -1 : x > y;
}

// How many of the given frame lists hold pfn (each list sorted).
static int holders(const Frames* all, int n, unsigned long long pfn) {
  int count = 0;
  for (int i = 0; i < n; ++i)
    count += bsearch(&pfn, all[i].pfn, all[i].n, sizeof pfn, by_value) != NULL;
  return count;
}

// Fills own_pss_kb; false when the frame numbers are hidden (not root).
static int own_pss(Proc* procs, int n) {
  Frames all[MAX_PROCS];
  int visible = 0;
  for (int i = 0; i < n; ++i) {
    all[i] = resident_frames(procs[i].pid);
    qsort(all[i].pfn, all[i].n, sizeof all[i].pfn[0], by_value);
    for (size_t k = 0; k < all[i].n && !visible; ++k) visible = all[i].pfn[k] != 0;
  }
  const double page_kb = (double)sysconf(_SC_PAGESIZE) / 1024.0;
  for (int i = 0; i < n; ++i) {
    double kb = 0;
    for (size_t k = 0; k < all[i].n; ++k) kb += page_kb / holders(all, n, all[i].pfn[k]);
    procs[i].own_pss_kb = kb;
  }
  for (int i = 0; i < n; ++i) free(all[i].pfn);
  return visible;
}

static double tree_cpu_ms(const Proc* procs, int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += procs[i].cpu_ms;
  return sum;
}

static void stop_tree(int child, const Proc* procs, int n) {
  kill(child, SIGTERM);
  for (int waited = 0; waited < 3000; waited += 50) {
    if (waitpid(child, NULL, WNOHANG) == child) {
      child = 0;
      break;
    }
    usleep(50 * 1000);
  }
  if (child) {
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
  }
  for (int i = 1; i < n; ++i) kill(procs[i].pid, SIGKILL);  // helpers that outlived it
}

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "startup-probe: no X display\n");
    return 1;
  }
  // Without a window manager the program's windows are children of the root.
  const Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  const double start = now_ms();
  const pid_t child = fork();
  if (child == 0) {
    execvp(o.command[0], o.command);
    _exit(127);
  }
  if (child < 0) return 1;

  Window window = 0;
  double mapped = -1, content = -1;
  struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
  while (!window && now_ms() - start < o.timeout_ms) {
    if (!XPending(dpy)) poll(&pfd, 1, 10);
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == MapNotify && !window && window_titled(dpy, ev.xmap.window, o.title)) {
        window = ev.xmap.window;
        mapped = now_ms() - start;
      }
    }
  }
  Grab pixels = {NULL, {0}, 0};
  while (window && content < 0 && now_ms() - start < o.timeout_ms) {
    if (colour_run_on_screen(dpy, window, &o, &pixels))
      content = now_ms() - start;
    else
      usleep(4 * 1000);
  }
  grab_free(dpy, &pixels);

  Proc settled[MAX_PROCS], idle[MAX_PROCS];
  int n = 0, m = 0;
  if (window) {
    const double settle_at = mapped + o.settle_ms;
    while (now_ms() - start < settle_at) usleep(20 * 1000);
    n = process_tree(child, settled);
    const int own_visible = own_pss(settled, n);
    const double idle_from = now_ms();
    usleep((useconds_t)o.idle_ms * 1000);
    m = process_tree(child, idle);
    const double idle_wall = now_ms() - idle_from;
    long total_kb = 0;
    double own_total_kb = 0;
    printf("{\"start_ms\":%.2f,\"mapped_ms\":%.1f,\"content_ms\":%.1f,\"procs\":[", start, mapped, content);
    for (int i = 0; i < n; ++i) {
      printf("%s{\"pid\":%d,\"name\":\"%s\",\"pss_kb\":%ld,\"own_pss_kb\":%.0f,\"cpu_ms\":%.0f}", i ? "," : "",
             settled[i].pid, settled[i].name, settled[i].pss_kb, own_visible ? settled[i].own_pss_kb : -1.0,
             settled[i].cpu_ms);
      total_kb += settled[i].pss_kb;
      own_total_kb += settled[i].own_pss_kb;
    }
    printf("],\"pss_total_kb\":%ld,\"own_pss_total_kb\":%.0f,\"cpu_ms\":%.0f,\"idle_cpu_percent\":%.2f}\n", total_kb,
           own_visible ? own_total_kb : -1.0, tree_cpu_ms(settled, n), 100.0 * (tree_cpu_ms(idle, m) - tree_cpu_ms(settled, n)) / idle_wall);
  } else {
    printf("{\"error\":\"no window titled %s mapped within %d ms\"}\n", o.title, o.timeout_ms);
    n = process_tree(child, settled);
  }
  fflush(stdout);
  stop_tree(child, m ? idle : settled, m ? m : n);
  XCloseDisplay(dpy);
  return window && content >= 0 ? 0 : 1;
}
