// Weapon and uniform items made in a character's inventory.
#include "Juego/Armas/ArmaInventario.h"

#include "Juego/Armas/DatosArma.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// A name a macro text can carry: no brackets, parentheses or blanks.
bool NombreCabeEnMacro(const char* s) {
    if (!s || !s[0]) return false;
    for (; *s; s++)
        if (std::strchr("[]() \t\r\n\"", *s)) return false;
    return true;
}

// A float as the macro reader takes it, whatever the locale.
std::string NumeroMacro(float v) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof(b), double(v), std::chars_format::fixed, 6);
    return r.ec == std::errc() ? std::string(b, r.ptr) : std::string("0");
}

} // namespace

Bicho* CreaItemPortado(Bicho* dueno, const char* macro, const char* prefijo, uint32_t mascara) {
    if (!dueno || !g_ParserMsb || !g_Mundo) return nullptr;
    const char* token = dueno->GetNombreToken();
    // An owner outside every scenario stands outdoors, as other made items do.
    const char* escenario = g_Mundo->GetNombreEscenario(dueno->escenario);
    if (!escenario) escenario = "EXTERIOR";
    if (!NombreCabeEnMacro(macro) || !NombreCabeEnMacro(token) || !NombreCabeEnMacro(escenario)) {
        std::fprintf(stderr, "kstv2: %s: item \"%s\" not made: a name holds a bracket, parenthesis or blank\n",
                     token ? token : "?", macro ? macro : "");
        return nullptr;
    }
    const std::string texto = std::string(" MACRO ") + macro + "  Token " + prefijo + token + "  PosMundo [ .XYZ ( " +
                              NumeroMacro(dueno->pos[0]) + " " + NumeroMacro(dueno->pos[1]) + " " +
                              NumeroMacro(dueno->pos[2]) + " ) .ESC " + escenario + " ]  ENDMACRO ";
    TablaMacros* macros = g_Mundo->mision ? g_Mundo->mision->macros : nullptr;
    DocumentoMsb* doc = g_ParserMsb->ParseTexto(texto.c_str(), macros);
    if (!doc || !doc->GetRaiz()) {
        if (doc) g_ParserMsb->FreeDocumento(doc);
        return nullptr;
    }
    auto* item = new (std::nothrow) Bicho;
    if (!item || item->Load(doc->GetRaiz())) {
        delete item;
        g_ParserMsb->FreeDocumento(doc);
        return nullptr;
    }
    g_ParserMsb->FreeDocumento(doc);
    item->Activa();
    g_Mundo->AddBicho(item);
    g_Mundo->AddBichoAListas(item, mascara, 1);
    dueno->AddContenido(item);
    return item;
}

bool DaArmaInventario(Bicho* b, int32_t arma, bool japones, Bicho** salida, uint32_t marca) {
    if (salida) *salida = nullptr;
    if (!b || GetTipoItemArmaBando(b, arma, japones, marca) == 0) return true;
    // A second weapon made for the same character (a sniper's pistol beside his rifle) takes "A2_",
    // and so on: saved games name entities by token, so two items of one name would load as one.
    char prefijo[8] = "A_";
    const char* token = b->GetNombreToken();
    for (int n = 2; g_Mundo && token && n < 100; n++) {
        char nombre[160];
        std::snprintf(nombre, sizeof nombre, "%s%s", prefijo, token);
        if (!g_Mundo->FindBicho(nombre)) break;
        std::snprintf(prefijo, sizeof prefijo, "A%d_", n);
    }
    Bicho* item = CreaItemPortado(b, GetNombreItemArmaBando(b, arma, japones, marca), prefijo, 69);
    if (!item) return true;
    if (salida) *salida = item;
    return false;
}

bool DaArmaABicho(Bicho* b, const char* nombreModelo, bool* tieneArma) {
    if (tieneArma) *tieneArma = false;
    DatosArma d;
    if (!DatosArma::FindPorNombre(d, nombreModelo)) return true;
    if (tieneArma) *tieneArma = d.arma != 0;
    return DaArmaInventario(b, d.arma, d.japones != 0, nullptr, 0);
}
