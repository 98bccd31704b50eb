/*
 * Finds a caption's text in a table with a row for each caption and a column for each language;
 * the views point at string literals, so they stay valid for the whole run.
 */
#include "render/art/Captions.h"

#include <array>

namespace kv {

namespace {

struct Words {
    std::string_view en, de, es, fr, pt;
};

// Indexed by Caption.
constexpr std::array<Words, 8> kCaptions{{
    {"Arrow mode", "Pfeil-Modus", "modo de flecha", "mode flèche", "modo de seta"},
    {"Classic mode", "alten Modus", "el modo clásico", "mode classique", "modo clássico"},
    {"Joystick mode", "Joystick-Modus", "palanca de mando", "manche à balai", "modo joystick"},
    {"Move controls", "Verschieben Kontrollen", "Mueva los controles", "Déplacer les contrôleurs",
     "Mova os controles"},
    {"Play", "Spielen", "Jugar", "Jouer", "Jogar"},
    {"Change skin", "Skin ändern", "Cambiar aspecto", "Changer de skin", "Trocar skin"},
    {"Privacy policy", "Datenschutz", "Privacidad", "Confidentialité", "Privacidade"},
    {"Settings", "Einstellungen", "Ajustes", "Paramètres", "Configurações"},
}};

} // namespace

std::string_view caption(Caption which, std::string_view lang) {
    // The index is not range-checked, so the rows must follow the order of Caption, and a new
    // value needs its row.
    const Words& w = kCaptions[static_cast<size_t>(which)];
    // Codes match exactly: "de-DE" or "DE" falls through to English.
    if (lang == "de") return w.de;
    if (lang == "es") return w.es;
    if (lang == "fr") return w.fr;
    if (lang == "pt") return w.pt;
    return w.en;
}

} // namespace kv
