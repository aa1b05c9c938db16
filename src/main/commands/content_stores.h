// SAMPLES, STARTERS and HELP: each built from the embedded documents on first use and kept for the run.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "content/built_once.h"
#include "content/content_records.h"

namespace trelvik {

// A failed build is kept: every later use gets the same message ("content/...: why").
const Built<std::vector<Sample>>& samples_store();
const Built<Starters>& starters_store();
const Built<nlohmann::json>& help_store();

// The SampleSummary list of all of SAMPLES; the start-up warm-up calls it once to build SAMPLES early.
Built<nlohmann::ordered_json> sample_summaries();

// Starts the thread that builds SAMPLES (and reads templates.json) before the learner asks.
void start_content_warm_up();

}  // namespace trelvik
