// zembro-webview: shows one web page in a small window of its own (WebKitGTK) and ends when the window is
// closed, when the page goes to the --close-on address, or on SIGTERM. Only http and https pages load.
//
//   zembro-webview [--title T] [--size WxH] [--position X,Y] [--close-on PREFIX] [--snapshots DIR] -- URL
#include <cstdio>
#include <cstring>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <string>
#include <webkit2/webkit2.h>

namespace {

// Filled by parse() and the snapshot variable in main() before GTK starts; the callbacks only read
// it.
struct Options {
    std::string title = "Zembro";
    int width = 640, height = 560;
    // Negative means no position was asked for. main() moves the window only when both are zero or
    // more, so "-1,40" leaves the placement to the window manager.
    int x = -1, y = -1;
    // Empty switches the check off; an empty prefix would otherwise match every address.
    std::string closeOn;
    std::string snapshots; // a PNG of every loaded page goes here (end-to-end tests look at them)
    std::string url;
};

Options options;
int snapshotCount = 0;

bool webScheme(const char* uri) {
    return uri && (g_str_has_prefix(uri, "http://") || g_str_has_prefix(uri, "https://"));
}

void quit() {
    gtk_main_quit();
}

gboolean onSignal(gpointer) {
    quit();
    return G_SOURCE_REMOVE;
}

// Completes the request made in onLoadChanged(). The finish call hands over the surface, which
// must be destroyed here, or returns null with the error set.
void snapshotDone(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (!surface) {
        std::fprintf(stderr, "zembro-webview: snapshot failed: %s\n", error ? error->message : "");
        if (error)
            g_error_free(error);
        return;
    }
    // The number goes up only for snapshots that arrive: the first is DIR/page-1.png, and a failed
    // one leaves no gap.
    std::string path = options.snapshots + "/page-" + std::to_string(++snapshotCount) + ".png";
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    std::printf("snapshot %s\n", path.c_str());
    // A piped stdout is block-buffered, so without the flush a reading process would see the line
    // only when this one exits.
    std::fflush(stdout);
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    // The signal comes several times per load, as it starts, commits and finishes; only the last
    // one counts here.
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    const char* uri = webkit_web_view_get_uri(view);
    std::printf("loaded %s\n", uri ? uri : "");
    std::fflush(stdout);
    if (!options.snapshots.empty())
        webkit_web_view_get_snapshot(view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                                     nullptr, snapshotDone, nullptr);
}

// TRUE tells WebKit that the decision was made here, so it goes with each ignore; FALSE leaves it
// to WebKit's default handling.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision); // one window only
        return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    auto* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!options.closeOn.empty() && uri && g_str_has_prefix(uri, options.closeOn.c_str())) {
        webkit_policy_decision_ignore(decision);
        quit();
        return TRUE;
    }
    if (!webScheme(uri)) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

bool parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i onto the value it returns. A flag at the end of the line gets null, matches no
        // later branch and reaches the final else, so parsing fails.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--") {
            // Takes one address and lets the loop go on, so options after it still count. A
            // trailing "--" leaves the address empty, which the last check refuses.
            if (i + 1 < argc)
                options.url = argv[++i];
        } else if (a == "--title" && (v = value())) {
            options.title = v;
        } else if (a == "--size" && (v = value())) {
            if (std::sscanf(v, "%dx%d", &options.width, &options.height) != 2)
                return false;
        } else if (a == "--position" && (v = value())) {
            if (std::sscanf(v, "%d,%d", &options.x, &options.y) != 2)
                return false;
        } else if (a == "--close-on" && (v = value())) {
            options.closeOn = v;
        } else if (a == "--snapshots" && (v = value())) {
            options.snapshots = v;
        } else {
            return false;
        }
    }
    // Catches what sscanf lets through: "0x600" reads as two numbers, 0 and 600, and fails here.
    return webScheme(options.url.c_str()) && options.width > 0 && options.height > 0;
}

} // namespace

int main(int argc, char** argv) {
    if (!parse(argc, argv)) {
        std::fprintf(stderr, "usage: zembro-webview [--title T] [--size WxH] [--position X,Y] "
                             "[--close-on PREFIX] [--snapshots DIR] -- http(s)://ADDRESS\n");
        return 2;
    }
    // The command line wins; the variable only fills in a missing --snapshots.
    if (const char* dir = std::getenv("ZEMBRO_WEBVIEW_SNAPSHOTS"); dir && options.snapshots.empty())
        options.snapshots = dir;
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "zembro-webview: no display\n");
        return 1;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), options.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), options.width, options.height);
    gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
    if (options.x >= 0 && options.y >= 0)
        gtk_window_move(GTK_WINDOW(window), options.x, options.y);

    WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    // Destroying the window does not end gtk_main() by itself. The plus turns the lambda into the
    // plain function pointer that G_CALLBACK can cast.
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { quit(); }), nullptr);
    g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer) { quit(); }), nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
    // GLib runs onSignal() from the main loop, not inside the signal handler, so it may call GTK.
    g_unix_signal_add(SIGTERM, onSignal, nullptr);
    g_unix_signal_add(SIGINT, onSignal, nullptr);

    // Loading starts after the handlers are connected, so the first address passes
    // onDecidePolicy() too.
    webkit_web_view_load_uri(view, options.url.c_str());
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
