#pragma once
// The studio's routes that render the show with the engine's own core, off the
// server's own code: the video export and each transition's strip.
//   POST /api/export?size=WxH&length=MS&fps=N  starts "Export video" (202), 409 while
//                                              one runs, 422 for a bad request or a
//                                              saver without pictures
//   GET  /api/export                           its progress (VideoExport::Status)
//   GET  /api/export/video                     the finished MP4, 404 before
//   GET  /api/transition-preview?file=F&type=N[&whole=0|1][&color=RRGGBB]
//                                              the strip of picture F for transition N
//                                              (TransitionStrip): 404 for a file that is
//                                              no picture of the saver, 422 for a type
//                                              outside 1 to 39 or another bad field
#include <optional>
#include <string>

#include "document_routes.h"
#include "studio.h"
#include "transition_strip.h"
#include "video_export.h"

namespace saver::studio {

class RenderRoutes {
public:
    // folder is the routes' own, in the work folder.
    RenderRoutes(Studio& studio, const std::string& folder);

    // The answer to a request for one of these routes; nothing for another request.
    std::optional<Reply> Answer(const Request& request, const std::string& path);

private:
    Studio& studio_;
    VideoExport export_;
    TransitionStrips strips_;
};

}  // namespace saver::studio
