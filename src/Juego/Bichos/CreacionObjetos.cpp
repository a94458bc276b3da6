// Item creation from the mission's macros, and stack splitting.
#include "Juego/Bichos/CreacionObjetos.h"

#include "Juego/Animacion/TablaUniformes.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <cstdio>
#include <new>

// Makes entities by printing a short description text, parsing it, loading a Bicho from the result
// and registering it with the world. The creators differ in text, name prefix, list mask and
// moment of showing, while Crea does the shared work and needs both g_ParserMsb and g_Mundo. A
// splitter checks the stack, calls a creator and changes the stack's words only once the new
// entity exists, so a failed creation leaves the stack as it was. Quantities sit in the numbered
// words of datosTipo, and the index that holds the count differs by kind.
const char* const kTokenFijoObjeto = "13noUSAResteNOMBRE13";

namespace {

constexpr int32_t EVENTO_DATOS_NUEVOS = 125;
constexpr const char* kPos0 = "PosMundo [ .XYZ ( 0 0 0 ) .ESC EXTERIOR ]";

// Mostrar shows the entity before it enters the lists, and Argumento sets the caller's choice at
// that same point. TrasListas shows it only after the lists and also sends the new-data event.
// Leida leaves visibility as the load set it.
enum class Visibilidad { Mostrar, Argumento, TrasListas, Leida };

// Creators fill this by position, so the order of the fields matters. The prefix is not used when
// tokenFijo is set, and visible is read only for Argumento.
struct Receta {
    const char* prefijo;
    uint32_t mascara;
    Visibilidad visibilidad;
    bool visible = true;
    bool tokenFijo = false;
};

// Sets the item's finishing words before the document goes; null for none.
using Acabado = void (*)(Bicho*, const int32_t*);

// Steps 1 to 8 of every creator; "texto" prints the item text with the token.
template <class Texto> Bicho* Crea(const Receta& r, Acabado acabado, const int32_t* valores, Texto&& texto) {
    if (!g_ParserMsb || !g_Mundo) return nullptr;
    char token[32] = {};
    if (r.tokenFijo)
        std::snprintf(token, sizeof(token), "%s", kTokenFijoObjeto);
    else
        GetGeneradorNombres().Genera(token, sizeof(token), r.prefijo);
    char final[2048];
    const int m = texto(final, sizeof(final), token);
    // snprintf returns the length it needed, so 2047 still fits with its terminator and 2048 means
    // the text was cut. A cut text is dropped here rather than parsed.
    if (m < 0 || size_t(m) >= sizeof(final)) return nullptr;

    TablaMacros* macros = g_Mundo && g_Mundo->mision ? g_Mundo->mision->macros : nullptr;
    DocumentoMsb* doc = g_ParserMsb->ParseTexto(final, macros);
    if (!doc || !doc->GetRaiz()) {
        if (doc) g_ParserMsb->FreeDocumento(doc);
        return nullptr;
    }
    auto* b = new (std::nothrow) Bicho;
    // Load returns nonzero on failure. The entity is in no world list yet, so deleting it and
    // freeing the document undoes everything; delete also accepts the null of a failed allocation.
    if (!b || b->Load(doc->GetRaiz())) {
        delete b;
        g_ParserMsb->FreeDocumento(doc);
        return nullptr;
    }
    b->Activa();
    if (r.visibilidad == Visibilidad::Mostrar) b->SetVisible(true);
    if (r.visibilidad == Visibilidad::Argumento) b->SetVisible(r.visible);
    g_Mundo->AddBicho(b);
    g_Mundo->AddBichoAListas(b, r.mascara);
    if (r.visibilidad == Visibilidad::TrasListas) b->SetVisible(true);
    // Finishing words go in after the load, so they override what the macro gave.
    if (acabado) acabado(b, valores);
    g_ParserMsb->FreeDocumento(doc);
    // Sent last, when the lists, visibility and finishing words are all settled.
    if (r.visibilidad == Visibilidad::TrasListas) b->NotifyEvento(EVENTO_DATOS_NUEVOS, 0);
    return b;
}

Bicho* CreaSimple(const char* clase, const char* prefijo, uint32_t mascara, Visibilidad v, bool visible, bool espacio) {
    return Crea({prefijo, mascara, v, visible}, nullptr, nullptr, [&](char* t, size_t n, const char* token) {
        return std::snprintf(t, n, " MACRO %s  Token %s  %s  ENDMACRO%s", clase, token, kPos0, espacio ? " " : "");
    });
}

// Gives a reference straight into the record with no checks: the caller must know that datosTipo
// is set and that i is below kNumPalabras.
int32_t& W(Bicho* b, int i) { return b->datosTipo->palabras[i]; }
// Counts are compared as unsigned, so a word of -1 reads as 4294967295 and passes a "more than
// one" test.
uint32_t U(int32_t v) { return uint32_t(v); }

// One unit off a stack whose count is word "palabra" (and whose type is one of two).
Bicho* SeparaUnidad(Bicho* pila, uint32_t tipo, int palabra, Bicho* (*crea)()) {
    // A stack of one is not split, since its last unit is the stack itself.
    if (!pila || pila->tipo != tipo || !pila->datosTipo || U(W(pila, palabra)) <= 1) return nullptr;
    Bicho* nuevo = crea();
    // Taken off only when the new entity exists: a stack of 3 becomes 2 plus the new one, or stays
    // 3 if creation failed.
    if (nuevo) W(pila, palabra)--;
    return nuevo;
}

// The second model has names for numbers 1 to 3 only, so a weapon numbered 4, 5 or 7 exists just
// in the first set. Callers test the first character to detect a number without a class.
const char* ClaseArma(int32_t numero, bool segundo) {
    if (segundo) {
        switch (numero) {
            case 1: return "PISTOLAJAPO";
            case 2: return "RIFLEFRANCOJA";
            case 3: return "RIFLEJAPO";
            default: return "";
        }
    }
    switch (numero) {
        case 1: return "PISTOLAALEMANA";
        case 2: return "RIFLEFRANCOAL";
        case 3: return "RIFLEALEMAN";
        case 4: return "METRALLETAALEMANA";
        case 5: return "ARPONALEMAN";
        case 7: return "BAZOOKA";
        default: return "";
    }
}

const char* ClaseCargador(int32_t numero) {
    switch (numero) {
        case 1: return "CARGADORPISTOLA";
        case 2: return "CARGADORRIFLE";
        case 3: return "CARGADORRIFLECORTO";
        case 4: return "CARGADORZETA";
        case 5: return "CARGADORARPON";
        case 7: return "CARGADORBAZOOKA";
        default: return "";
    }
}

} // namespace

Bicho* CreaBotiquin() {
    return Crea({"13NIUQITOB13", 193, Visibilidad::Mostrar}, nullptr, nullptr,
                [](char* t, size_t n, const char* token) {
                    return std::snprintf(t, n, " MACRO BOTIQUIN  Token %s  %s  CantDeDosis 1  ENDMACRO ", token, kPos0);
                });
}
Bicho* CreaLataComida() { return CreaSimple("LATACOMIDA", "13ADIMOCATAL13", 197, Visibilidad::Mostrar, true, true); }
Bicho* CreaObjetoNombre(const char* clase) {
    if (!clase) return nullptr;
    return CreaSimple(clase, "13ZTIDLOCCOD13", 197, Visibilidad::Mostrar, true, true);
}
Bicho* CreaAmpollaVeneno() { return CreaSimple("AMPOLLAVENENO", "13ALLOPMA13", 129, Visibilidad::Mostrar, true, true); }
Bicho* CreaEscalaSabana() {
    return CreaSimple("ESCALASABANA", "13ANABASALACSE13", 129, Visibilidad::Mostrar, true, true);
}
Bicho* CreaGranada(bool v) { return CreaSimple("GRANADA", "13ADANARG13", 197, Visibilidad::Argumento, v, false); }
Bicho* CreaBombaGas(bool v) { return CreaSimple("BOMBAGAS", "13SAGABMOB13", 197, Visibilidad::Argumento, v, false); }
// The smoke bomb shares the gas bomb's prefix and so its counter.
Bicho* CreaBombaHumo(bool v) { return CreaSimple("BOMBAHUMO", "13SAGABMOB13", 197, Visibilidad::Argumento, v, false); }
Bicho* CreaMolotov(bool v) { return CreaSimple("MOLOTOV", "13VOTOLOM13", 197, Visibilidad::Argumento, v, false); }

Bicho* CreaDesdeDescripcion(const char* texto) {
    if (!texto) return nullptr;
    // The fixed token keeps the name generator from being called, as the text callback ignores the
    // token it is given. The text is printed through "%s", so percent signs inside it are copied
    // and not read as formats.
    return Crea({"", 73, Visibilidad::Leida, true, true}, nullptr, nullptr,
                [&](char* t, size_t n, const char*) { return std::snprintf(t, n, "%s", texto); });
}

Bicho* CreaMina(float x, float y, float z, PoligonoSuelo* poligono, bool contraCarro) {
    const Sector* s = poligono ? poligono->GetSector() : nullptr;
    // A mine with no polygon, no sector or an unnamed sector is placed in EXTERIOR, the same name
    // kPos0 uses.
    const char* esc = s && s->nombre[0] ? s->nombre : "EXTERIOR";
    return Crea({"13ANIM13", 13, Visibilidad::TrasListas}, nullptr, nullptr, [&](char* t, size_t n, const char* token) {
        return std::snprintf(t, n, " MACRO %s  Token %s  PosMundo [ .XYZ ( %f %f %f ) .ESC %s ]  ENDMACRO ",
                             contraCarro ? "MINACONTRACARRO" : "MINA", token, double(x), double(y), double(z), esc);
    });
}

Bicho* CreaArmaNombre(int32_t numeroArma, bool segundoModelo) {
    const char* clase = ClaseArma(numeroArma, segundoModelo);
    if (!clase[0]) return nullptr;
    return Crea(
        {"13AMRA13", 197, Visibilidad::TrasListas},
        [](Bicho* b, const int32_t*) {
            // The new weapon counts as one and starts with no ammunition, whatever the macro says.
            if (b->datosTipo) W(b, 1) = 0, W(b, 0) = 1;
        },
        nullptr,
        [&](char* t, size_t n, const char* token) {
            return std::snprintf(t, n, " MACRO %s  Token %s  %s  ENDMACRO ", clase, token, kPos0);
        });
}

Bicho* CreaCargador(int32_t numeroArma, int32_t balas, int32_t segundaCuenta, bool tokenFijo) {
    const char* clase = ClaseCargador(numeroArma);
    if (!clase[0]) return nullptr;
    // The finishing function is a plain pointer and cannot capture, so the two values travel in
    // this array. It needs to live only until Crea returns.
    const int32_t valores[2] = {balas, segundaCuenta};
    return Crea(
        {"13RODAGRAC13", 193, Visibilidad::TrasListas, true, tokenFijo},
        [](Bicho* b, const int32_t* v) {
            if (!b->datosTipo) return;
            // Zero means "keep the macro's value", so CreaCargador(n, 0, 0, false) yields a
            // magazine with its default rounds.
            if (v[0]) W(b, 0) = v[0];
            if (v[1]) W(b, 1) = v[1];
        },
        valores,
        [&](char* t, size_t n, const char* token) {
            return std::snprintf(t, n, " MACRO %s  Token %s  %s  ENDMACRO ", clase, token, kPos0);
        });
}

Bicho* CreaTabaco() {
    return Crea({"13OCABAT13", 197, Visibilidad::Leida}, nullptr, nullptr, [](char* t, size_t n, const char* token) {
        return std::snprintf(t, n, " MACRO TABACO  Token %s  NumCigarros 20  %s  ENDMACRO", token, kPos0);
    });
}

Bicho* CreaTraje(int32_t tipoUniforme) {
    const char* clase = tipoUniforme == kUniformeNinguno ? nullptr : GetNombreUniforme(tipoUniforme);
    if (!clase) return nullptr;
    return Crea({"13EJART13", 5, Visibilidad::Leida}, nullptr, nullptr, [&](char* t, size_t n, const char* token) {
        return std::snprintf(t, n, " MACRO %s  Token %s  %s  ENDMACRO", clase, token, kPos0);
    });
}

Bicho* CreaTrapo(int32_t rango, bool tokenFijo) {
    if (rango == 0) return nullptr;
    // Any rank other than 0 to 3 still makes a rag, with RANGO_NINGUNO.
    const char* nombre = rango == 1   ? "RANGO_SOLDADO"
                         : rango == 2 ? "RANGO_CABO"
                         : rango == 3 ? "RANGO_OFICIAL"
                                      : "RANGO_NINGUNO";
    return Crea({"13OPART13", 69, Visibilidad::Leida, true, tokenFijo}, nullptr, nullptr,
                [&](char* t, size_t n, const char* token) {
                    return std::snprintf(t, n, " MACRO TRAPO  Token %s  Rango %s  %s  ENDMACRO", token, nombre, kPos0);
                });
}

Bicho* CreaCargadorArma(Bicho* arma) {
    if (!arma || !EsArmaConMunicion(arma) || W(arma, 1) == 0) return nullptr;
    Bicho* c = CreaCargador(GetIndiceArmaDeTipo(arma->tipo), 0, 0, false);
    if (!c || !c->datosTipo) return c;
    // Rounds move and are not created. With 20 in the weapon and a magazine of 8, the weapon keeps
    // 12; with 5 in the weapon, the magazine is cut to 5 and the weapon is left at 0.
    if (U(W(c, 0)) < U(W(arma, 1))) {
        W(arma, 1) = int32_t(U(W(arma, 1)) - U(W(c, 0)));
    } else {
        W(c, 0) = W(arma, 1);
        W(arma, 1) = 0;
    }
    return c;
}

Bicho* SeparaBotiquin(Bicho* p) { return SeparaUnidad(p, TPB_BOTIQUIN, 0, CreaBotiquin); }
Bicho* SeparaLataComida(Bicho* p) { return SeparaUnidad(p, TPB_LATA_COMIDA, 0, CreaLataComida); }
Bicho* SeparaGranada(Bicho* p) {
    // CreaGranada takes an argument, so a lambda without captures adapts it to the plain function
    // pointer SeparaUnidad expects.
    return SeparaUnidad(p, TPB_GRANADA, 0, [] { return CreaGranada(true); });
}
Bicho* SeparaBombaGas(Bicho* p) {
    return SeparaUnidad(p, TPB_BOMBA_GAS, 0, [] { return CreaBombaGas(true); });
}
Bicho* SeparaMolotov(Bicho* p) {
    return SeparaUnidad(p, TPB_MOLOTOV, 0, [] { return CreaMolotov(true); });
}
Bicho* SeparaBombaHumo(Bicho* p) {
    return SeparaUnidad(p, TPB_BOMBA_HUMO, 0, [] { return CreaBombaHumo(true); });
}

Bicho* SeparaMina(Bicho* p) {
    if (!p || (p->tipo != TPB_MINA && p->tipo != TPB_MINACONTRACARRO) || !p->datosTipo || U(W(p, 2)) <= 1)
        return nullptr;
    // The new mine takes the stack's own position and polygon, unlike the other items, which start
    // at the origin in EXTERIOR.
    Bicho* nuevo = CreaMina(p->pos[0], p->pos[1], p->pos[2], p->poligono, p->tipo == TPB_MINACONTRACARRO);
    if (nuevo) W(p, 2)--;
    return nuevo;
}

Bicho* SeparaCargador(Bicho* p) {
    if (!p || p->tipo != TPB_CARGADOR || !p->datosTipo) return nullptr;
    Bicho* nuevo = CreaCargador(W(p, 2), 0, 0, false);
    if (!nuevo || !nuevo->datosTipo) return nuevo;
    // The split needs more rounds than one default magazine holds: a stack of 20 with a magazine
    // of 8 goes to 12, while a stack of 8 or fewer is not split. The default is known only after
    // creation, so the magazine has to be made before this test.
    if (U(W(nuevo, 0)) < U(W(p, 0))) {
        W(p, 0) = int32_t(U(W(p, 0)) - U(W(nuevo, 0)));
        return nuevo;
    }
    // Not split: the new magazine leaves the world.
    if (g_Mundo) g_Mundo->AddBichoABorrar(nuevo);
    return nullptr;
}

Bicho* SeparaAmpolla(Bicho* p) {
    if (!p || p->tipo != TPB_AMPOLLA || !p->datosTipo || U(W(p, 0)) <= 1) return nullptr;
    Bicho* nuevo = CreaAmpollaVeneno();
    // Each ampoule takes 3 from word 1 with it: a stack with count 2 and 6 in word 1 goes to 1 and
    // 3.
    if (nuevo) W(p, 0)--, W(p, 1) -= 3;
    return nuevo;
}

Bicho* SeparaEscalaSabana(Bicho* p) {
    if (!p || p->tipo != TPB_ESCALA_SABANA || !p->datosTipo || U(W(p, 45)) <= 1) return nullptr;
    Bicho* nuevo = CreaEscalaSabana();
    if (nuevo && !p->datosTipo->cuentaFija) W(p, 45)--;
    return nuevo;
}

Bicho* SeparaArma(Bicho* p) {
    if (!p || !EsArma(p->tipo) || !p->datosTipo || U(W(p, 0)) <= 1) return nullptr;
    // Only the low byte of word 2 selects the second model; the higher bits are ignored.
    const bool segundo = (uint32_t(W(p, 2)) & 0xFF) != 0;
    Bicho* nuevo = CreaArmaNombre(GetIndiceArmaDeTipo(p->tipo), segundo);
    if (nuevo) W(p, 0)--;
    return nuevo;
}

Bicho* SeparaTabaco(Bicho* p) {
    if (!p || p->tipo != TPB_TABACO || !p->datosTipo || U(W(p, 1)) <= 1) return nullptr;
    Bicho* nuevo = CreaTabaco();
    if (!nuevo) return nullptr;
    W(p, 1)--;
    if (nuevo->datosTipo) {
        // If the new packet holds 20 and the stack 45, the stack keeps 25. If the stack holds 20
        // or fewer, it keeps them all and the new packet is set to 0, so the total never grows.
        if (W(nuevo, 0) < W(p, 0))
            W(p, 0) -= W(nuevo, 0);
        else
            W(nuevo, 0) = 0;
    }
    return nuevo;
}

Bicho* SeparaTraje(Bicho* p) {
    if (!EsTipo80Sub4(p) || !p->datosTipo || U(W(p, 6)) <= 1) return nullptr;
    // The uniform shown is the first of the stack's entries (word 9 of a costume's record).
    Bicho* nuevo = CreaTraje(W(p, 9));
    if (!nuevo || !nuevo->datosTipo) return nuevo;
    // The pieces are shared over word 6 plus one, rounding down: 13 pieces with word 6 at 3 give
    // 13 / 4 = 3 to the new costume and leave 10, so the remainder stays with the stack.
    const int32_t piezas = int32_t(U(W(p, 4)) / (U(W(p, 6)) + 1));
    W(nuevo, 4) = piezas;
    W(p, 4) -= piezas;
    return nuevo;
}

Bicho* SeparaTrapo(Bicho* p) {
    if (!EsTipo80Sub4(p) || !p->datosTipo) return nullptr;
    // The pieces the stack must keep for its uniforms; only the surplus above this can leave as
    // rag. The product is 64-bit so that it cannot overflow.
    const int64_t m = int64_t(GetMinRetalesUniforme()) * W(p, 6);
    if (int64_t(W(p, 4)) <= m) return nullptr;
    Bicho* nuevo = CreaTrapo(W(p, 1), false);
    if (!nuevo || !nuevo->datosTipo) return nuevo;
    const int64_t c = W(nuevo, 0);
    // With 20 to keep and a rag of 10, a stack of 35 drops to 25. A stack of 26 has only 6 to
    // spare, so the rag is cut to 6 and the stack stops at 20.
    if (m + c < W(p, 4)) {
        W(p, 4) = int32_t(W(p, 4) - c);
    } else {
        W(nuevo, 0) = int32_t(W(p, 4) - m);
        W(p, 4) = int32_t(m);
    }
    return nuevo;
}
