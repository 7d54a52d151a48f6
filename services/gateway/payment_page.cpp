/*
 * Builds the payment pages as complete HTML strings; it keeps no state and sends nothing. Both
 * page builders start from the same opening markup and must close what it leaves open. Text taken
 * from an order passes through escape on its way in, while the style sheet and fixed markup are
 * inserted as they are. The offer page leads by form post to the confirm or cancel path of its
 * page key, and the result page leads to the return address.
 */
#include "services/gateway/payment_page.h"

namespace zb::services::payment_page {
namespace {

const char* kStyle = R"(<style>
body{margin:0;font-family:'Noto Sans',sans-serif;background:linear-gradient(160deg,#142038,#0b1222);color:#f4f6fa;
display:flex;align-items:center;justify-content:center;min-height:100vh}
.card{background:#1e2a46;border:1px solid #ffffff22;border-radius:18px;padding:28px 34px;width:420px;
box-shadow:0 18px 40px #0008;text-align:center}
.brand{font-size:13px;letter-spacing:3px;color:#aab4c8;text-transform:uppercase}
h1{font-size:26px;margin:10px 0 4px;color:#f2b824}
.item{font-size:20px;margin:14px 0 4px}
.price{font-size:38px;font-weight:bold;margin:6px 0 18px}
.small{font-size:14px;color:#aab4c8;margin-bottom:22px}
.row{display:flex;gap:14px;justify-content:center}
button{font-size:20px;border:0;border-radius:12px;padding:14px 0;width:170px;color:#fff;cursor:pointer}
.pay{background:#2eae5b}.cancel{background:#3a4868}.back{background:#2e6dae;width:240px}
.ok{color:#6fe39a}.bad{color:#ff8a7a}
</style>)";

// Leaves the card div, body and html open, so each caller has to end with "</div></body></html>".
// The title is escaped here; pass it as plain text.
std::string head(const std::string& title) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escape(title) + "</title>" +
           kStyle + "</head><body><div class=\"card\"><div class=\"brand\">Carrier billing</div>";
}

} // namespace

// Works in one pass over the input, so the "&" of an entity it has just written is not escaped
// again: "<b>" becomes "&lt;b&gt;". Escaping a text twice would show the entities to the player.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        // Both kinds of quote are replaced because results also go inside quoted attributes such
        // as action="...", which a bare quote would end early.
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string offer(const std::string& pageKey, const std::string& productTitle, const std::string& amount,
                  const std::string& currency, const std::string& channelId) {
    // An order without a currency is shown in Ks: amount "1000" with an empty currency reads "1000
    // Ks".
    std::string unit = currency.empty() ? "Ks" : currency;
    return head("Confirm your payment") + "<h1>Confirm your payment</h1><div class=\"item\">" +
           escape(productTitle) + "</div><div class=\"price\">" + escape(amount) + " " + escape(unit) +
           "</div><div class=\"small\">Charged to your mobile bill through channel " + escape(channelId) +
           "</div><div class=\"row\"><form method=\"post\" action=\"/gateway/pay/" + escape(pageKey) +
           "/cancel\"><button class=\"cancel\" id=\"cancel\" type=\"submit\">Cancel</button></form>"
           "<form method=\"post\" action=\"/gateway/pay/" +
           escape(pageKey) +
           "/confirm\"><button class=\"pay\" id=\"pay\" type=\"submit\">Pay</button></form></div>"
           "</div></body></html>";
}

// The flag only picks the heading's colour class; the wording comes from the caller.
std::string result(const std::string& title, const std::string& message, bool good,
                   const std::string& returnUrl) {
    return head(title) + "<h1 class=\"" + (good ? "ok" : "bad") + "\">" + escape(title) +
           "</h1><div class=\"item\">" + escape(message) + "</div><div class=\"small\">&nbsp;</div>" +
           "<form method=\"get\" action=\"" + escape(returnUrl) +
           "\"><button class=\"back\" id=\"back\" type=\"submit\">Back to the game</button></form>"
           "</div></body></html>";
}

} // namespace zb::services::payment_page
