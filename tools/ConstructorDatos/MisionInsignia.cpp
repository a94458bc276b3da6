// The badge INSIGNIA: the training ground with ESPIA's two uniforms, her badge, and soldiers of three
// ranks to point it at.
#include "ConstructorDatos/MisionInsignia.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

namespace {

// Each record ends in a newline, so the results of two calls can be joined and passed on as one
// text, as TextoMisionInsigniaDemo does.
std::string Uniforme(const std::string& token, const char* rango, const char* tipo, const char* gfx) {
    return "  [ .TOKEN " + token +
           " .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 1500\n"
           "    .BICHOENCUAD [ .DIMBICHOX 2 .DIMBICHOY 2 .GFX " +
           gfx +
           " ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
           "    .COLORPUNTOLIBRETA OBJETO\n"
           "    .COMPORTAMIENTO ( ComporTraje [ .TIPOTRAJE UNIFORME .RANGO " +
           rango +
           " .ASPECTO ASPECTO_DEFAULT\n"
           "      .TIPOUNIFORME " +
           tipo + " .ESDENIEVE 0 .ESJAPONES 0 .ZONAPRESO \"\" .SEGASTA 0 .NUMUNIDADES 1 ] ) ]\n";
}

// A soldier of the training ground in another figure, whose row gives his rank.
std::string SoldadoFigura(const std::string& token, int x, const std::string& figura) {
    // Soldiers made here share the row y = 60 and the angle 270; x alone sets them apart.
    std::string s = SoldadoEntreno(token, x, 60, 270);
    // The 10 is the length of "AleFus.ani" and must change with it. The step skips the figure just
    // written, so it is not searched again; the match is case-sensitive, and a text without the
    // name comes back unchanged.
    for (size_t i = 0; (i = s.find("AleFus.ani", i)) != std::string::npos; i += figura.size()) s.replace(i, 10, figura);
    return s;
}

} // namespace

std::string TextoMisionInsigniaDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // An empty text stops here before MeteEnMochila is called. Both uniforms go in as one joined
    // string.
    if (t.empty() || !MeteEnMochila(t, "ESPIA",
                                    Uniforme("UNIFORME_RASO", "RANGO_SOLDADO", "UNIFORME_FUSILERO", "CUFUSI") +
                                        Uniforme("UNIFORME_GALONES", "RANGO_CABO", "UNIFORME_CABO", "CUCABO")))
        return {};
    // Her panel holds the badge.
    const std::string panel =
        "( MOCHILA [ .TOKEN ESPIA .ITEMS_BASICOS ( IT_AGACHARSE_S IT_LEVANTARSE_NORMAL_S ) .ITEMS ( )";
    const size_t p = t.find(panel);
    if (p == std::string::npos) return {};
    // The last character of panel is the parenthesis closing the empty .ITEMS list, so "( )"
    // becomes "( IT_INSIGNIA_S )".
    t.replace(p + panel.size() - 1, 1, "IT_INSIGNIA_S )");
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    // The anchor is a comment in the training ground's text: rewording it there makes this mission
    // empty. It is searched after the edits above, which may shift offsets.
    const size_t a = t.find(antes);
    if (a == std::string::npos) return {};
    t.insert(a, "  # Beside SOLDADO_ATONTAR, their backs to the squad: a soldier without rank and a corporal.\n" +
                    SoldadoFigura("SOLDADO_DESNUDO", 590, "DESNUDO.ANI") +
                    SoldadoFigura("SOLDADO_CABO", 720, "ALECABO.ANI"));
    return t;
}
