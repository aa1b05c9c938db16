// Renders pages to PNG pictures in this web engine, for the gallery's thumbnails and
// previews, and checks that the engine supports every CSS condition a template needs.
// Usage: gallery-shots WIDTH HEIGHT LIST
// LIST holds one job a line: PAGE<TAB>OUT.png<TAB>CONDITIONS (JSON array of strings).
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Works through a list of pages one at a time in a single web view, driven by callbacks on the GTK
// main loop. For each job, start_next loads the page, on_load asks the engine about its CSS
// conditions, on_supports reports the answer and starts a short timer, and the snapshot is then
// saved before finish_job moves on. The callbacks share one Run and find their job through its
// index. A failure is counted and the run continues, so one bad page doesn't cost the others their
// pictures.
struct Job {
  std::string page;
  std::string out;
  std::string conditions;
};

struct Run {
  std::vector<Job> jobs;
  // Index of the job in progress. Each callback looks its job up here, so it may advance only once
  // the snapshot is dealt with.
  size_t next = 0;
  int failures = 0;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  GMainLoop* loop = nullptr;
};

void start_next(Run* run);

void finish_job(Run* run) {
  run->next++;
  start_next(run);
}

void on_snapshot(GObject* source, GAsyncResult* result, gpointer data) {
  auto* run = static_cast<Run*>(data);
  const Job& job = run->jobs[run->next];
  GError* error = nullptr;
  GdkTexture* texture = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  // A failed save leaves error null, because the PNG call returns only a boolean; hence the "not
  // saved" text.
  if (!texture || !gdk_texture_save_to_png(texture, job.out.c_str())) {
    std::fprintf(stderr, "gallery-shots: no picture of %s: %s\n", job.page.c_str(), error ? error->message : "not saved");
    run->failures++;
  }
  if (texture) g_object_unref(texture);
  g_clear_error(&error);
  finish_job(run);
}

gboolean take_snapshot(gpointer data) {
  auto* run = static_cast<Run*>(data);
  webkit_web_view_get_snapshot(run->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               on_snapshot, run);
  // Makes the timer fire once; otherwise it would ask for another snapshot every 250 ms.
  return G_SOURCE_REMOVE;
}

void on_supports(GObject* source, GAsyncResult* result, gpointer data) {
  auto* run = static_cast<Run*>(data);
  const Job& job = run->jobs[run->next];
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  char* text = value ? jsc_value_to_string(value) : nullptr;
  // The script answers "ok" or the unsupported conditions joined by bars. Either way the picture
  // is still taken, so one job can add two failures.
  if (!text || std::string(text) != "ok") {
    std::fprintf(stderr, "gallery-shots: %s needs what this engine lacks: %s\n", job.page.c_str(),
                 text ? text : (error ? error->message : "no answer"));
    run->failures++;
  }
  g_free(text);
  if (value) g_object_unref(value);
  g_clear_error(&error);
  // Fonts and pictures settle a moment after the load ends.
  g_timeout_add(250, take_snapshot, run);
}

void on_load(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  // The signal also fires for earlier load stages, when the page isn't ready to be checked.
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto* run = static_cast<Run*>(data);
  // The conditions go in as a JavaScript array literal, so they must be valid JSON; an empty array
  // yields "ok". A condition that makes CSS.supports throw counts as unsupported.
  std::string script = "(() => { const bad = " + run->jobs[run->next].conditions +
                       ".filter((c) => { try { return !CSS.supports(c); } catch { return true; } });"
                       " return bad.length ? bad.join(' | ') : 'ok'; })()";
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, on_supports, run);
}

void start_next(Run* run) {
  if (run->next >= run->jobs.size()) {
    g_main_loop_quit(run->loop);
    return;
  }
  // The conversion takes only absolute paths, so PAGE must be one.
  char* uri = g_filename_to_uri(run->jobs[run->next].page.c_str(), nullptr, nullptr);
  webkit_web_view_load_uri(run->view, uri);
  g_free(uri);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gallery-shots WIDTH HEIGHT LIST\n");
    return 2;
  }
  Run run;
  std::ifstream list(argv[3]);
  for (std::string line; std::getline(list, line);) {
    // For "a.html<TAB>b.png<TAB>[]" the tabs are at 6 and 12, so OUT is 5 characters from 7. Lines
    // with fewer than two tabs are skipped; further tabs stay in the conditions.
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    run.jobs.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  gtk_init();
  run.loop = g_main_loop_new(nullptr, FALSE);
  run.window = gtk_window_new();
  gtk_window_set_decorated(GTK_WINDOW(run.window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(run.window), std::atoi(argv[1]), std::atoi(argv[2]));
  run.view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  WebKitSettings* settings = webkit_web_view_get_settings(run.view);
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
  gtk_window_set_child(GTK_WINDOW(run.window), GTK_WIDGET(run.view));
  g_signal_connect(run.view, "load-changed", G_CALLBACK(on_load), &run);
  gtk_window_present(GTK_WINDOW(run.window));
  start_next(&run);
  g_main_loop_run(run.loop);
  return run.failures == 0 ? 0 : 1;
}
