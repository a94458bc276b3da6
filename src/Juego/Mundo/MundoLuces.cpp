// The world's dynamic lights, its light mode and footprint tone, the lighting of points and objects
// in night scenarios, what each light lights this tick, and the radius query over the character
// grids.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/ZonaLuz.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Keeps the world's list of dynamic lights and answers what they reach. A mission section sets
// modoLuz, which LuzEnPunto and IluminaObjeto weigh together with the scenario's visual mode
// before they ask ZonaLuz about single lights. RecogeIluminados works the other way round: from a
// light that is on it finds the characters and dummies nearby through FindBichosEnRadio, then adds
// those inside the lit zone to the light's own lists. The world owns its lights, so they are made
// by CreaLuz and freed by QuitaLuz.
bool EsNoche(const Mundo& m, int32_t escenario) {
    const Escenario* e = m.GetEscenario(escenario);
    return e && e->modoVisual == Escenario::MODO_NOCHE;
}

// A missing tag reads as false, so a section need only name what it turns on.
bool Verdadero(const NodoMsb* n, const char* clave) {
    const NodoMsb* h = n->FindTag(clave);
    return h && h->GetBool();
}

} // namespace

LuzDinamica* Mundo::CreaLuz(const char* nombre, uint8_t mostrada) {
    auto* l = new (std::nothrow) LuzDinamica;
    if (!l) return nullptr;
    l->Init(nombre, mostrada);
    luces.push_back(l);
    return l;
}

// Frees the light even when it is not in the list, so the caller's pointer is dead afterwards.
// Null is accepted and does nothing.
int Mundo::QuitaLuz(LuzDinamica* luz) {
    auto it = std::find(luces.begin(), luces.end(), luz);
    if (it != luces.end()) luces.erase(it);
    if (luz) {
        luz->Retira();
        luz->Actualiza();
        delete luz;
    }
    return 0;
}

// Ends because QuitaLuz takes the light out of the list before freeing it.
void Mundo::BorraLuces() {
    while (!luces.empty()) QuitaLuz(luces.back());
}

// Later tags override earlier ones: night gives 1, sepia 2, and a COLORIZE of exactly three
// elements 3. Components are cut to 8 bits, so 256 is stored as 0. A null section leaves the mode
// as it was.
int Mundo::LoadLuzAmbiente(const NodoMsb* nodo) {
    if (!nodo) return 0;
    modoLuz = Verdadero(nodo, "NOCTURNA") ? 1 : 0;
    if (Verdadero(nodo, "VIRADO_SEPIA")) modoLuz = 2;
    const NodoMsb* c = nodo->FindTag("COLORIZE");
    if (c && c->GetNumElementos() == 3) {
        modoLuz = 3;
        for (int32_t i = 0; i < 3; i++) {
            const NodoMsb* e = c->GetElemento(i);
            colorColorize[i] = uint8_t(e ? e->GetInt() : 0);
        }
    }
    return 0;
}

// Returns 1 for lit. Mode 0 is lit everywhere, modes 2 and 3 nowhere, and mode 1 everywhere but in
// night scenarios, where the first light in list order that contains the point decides. luz is
// optional and stays null unless a light decided.
int Mundo::LuzEnPunto(const float p[3], int32_t escenario, LuzDinamica** luz) {
    if (luz) *luz = nullptr;
    if (modoLuz == 0) return 1;
    if (modoLuz != 1) return 0;
    if (!EsNoche(*this, escenario)) return 1;
    for (LuzDinamica* l : luces) {
        if (l->escenario != escenario || !ZonaLuz::ContienePunto(*l, p[0], p[1], p[2])) continue;
        if (luz) *luz = l;
        return 1;
    }
    return 0;
}

void Mundo::IluminaObjeto(const float p[3], int32_t escenario, IluminacionObjeto& r) {
    // A scenario the mission does not have is taken as a day one with no shadow of its own.
    const Escenario* e = GetEscenario(escenario);
    r.valor1 = e ? e->anguloSombra : 0.0f;
    r.valor2 = e ? e->elongSombra : 0.0f;
    r.luz = nullptr;
    if (!EsNoche(*this, escenario)) {
        r.iluminado = modoLuz == 0 || modoLuz == 1 ? 1 : 0;
        return;
    }
    r.iluminado = 0;
    LuzDinamica* banda = nullptr;
    LuzDinamica* ilumina = nullptr;
    for (LuzDinamica* l : luces) {
        if (r.iluminado) break;
        if (l->escenario != escenario) continue;
        // Until banda is set, a light that fails ContienePunto2 is passed over; later lights are
        // asked only whether they light the point. If A passes the first test alone and B then
        // lights the point, banda is A but r.luz ends as B.
        if (!banda) {
            if (!ZonaLuz::ContienePunto2(*l, p[0], p[1], p[2])) continue;
            banda = l;
        }
        r.iluminado = ZonaLuz::ContienePunto(*l, p[0], p[1], p[2]) ? 1 : 0;
        if (r.iluminado) ilumina = l;
    }
    r.luz = r.iluminado ? ilumina : banda;
    if (r.luz) ZonaLuz::Calcula(*r.luz, p, r.valor1, r.valor2, !r.iluminado);
}

// Appends to the lists without clearing them, and adds nothing on bad input. Distance is measured
// on the ground plane, so height plays no part, and a character exactly at radio counts.
void Mundo::FindBichosEnRadio(const float p[3], int32_t escenario, float radio, std::vector<Bicho*>& lista,
                              std::vector<Dummy*>* listaDummies) {
    Sector* s = escenario >= 0 ? GetSector(uint32_t(escenario)) : nullptr;
    // Written as !(radio >= 0) so that a NaN radius is refused along with a negative one.
    if (!s || !p || !(radio >= 0) || !std::isfinite(radio) || !std::isfinite(p[0]) || !std::isfinite(p[1])) return;
    const RejillaBichos& r = s->rejillasBichos[1];
    if (!r.IsConstruida()) return;
    // The grid clamps what stands beyond its bounds into its border cells, so the clamped box of
    // the circle holds every cell that can hold a character within it.
    int32_t c0 = 0, f0 = 0, c1 = 0, f1 = 0;
    r.GetCeldaAcotada(p[0] - radio, p[1] - radio, c0, f0);
    r.GetCeldaAcotada(p[0] + radio, p[1] + radio, c1, f1);
    // Squared in double, since the square of a large finite float would overflow float.
    const double r2 = double(radio) * radio;
    auto Dentro = [&](const float q[3]) {
        const double dx = double(q[0]) - p[0], dy = double(q[1]) - p[1];
        return dx * dx + dy * dy <= r2;
    };
    for (int32_t fila = f0; fila <= f1; fila++)
        for (int32_t col = c0; col <= c1; col++) {
            const CeldaBichos* c = r.GetCeldaEn(col, fila);
            if (!c) continue;
            r.RecorreBichos(*c, [&](Bicho* b) {
                if (Dentro(b->pos)) lista.push_back(b);
            });
            if (listaDummies)
                r.RecorreEntes(*c, [&](Dummy* d) {
                    if (Dentro(d->pos)) listaDummies->push_back(d);
                });
        }
}

void Mundo::RecogeIluminados() {
    // Kept between ticks so that a tick allocates nothing.
    thread_local std::vector<Bicho*> bichosCerca;
    thread_local std::vector<Dummy*> dummiesCerca;
    for (LuzDinamica* l : luces) {
        if (!l->IsEncendida() || l->escenario < 0) continue;
        // The ellipses must be up to date before centro and a are read below.
        if (!l->zonaValida) ZonaLuz::CalculaElipses(*l);
        // The lit ellipse lies within its half major axis of its centre; the ellipse test decides.
        const float centro[3] = {l->centro[0], l->centro[1], l->objetivo[2]};
        bichosCerca.clear();
        dummiesCerca.clear();
        FindBichosEnRadio(centro, l->escenario, l->a + 1.0f, bichosCerca, &dummiesCerca);
        // This pass never empties the light's lists, so Contiene keeps a character from being
        // added again on the next tick. Invisible characters are left out; dummies have no such
        // test.
        for (Bicho* b : bichosCerca)
            if (b->visible && ZonaLuz::ContienePunto(*l, b->pos[0], b->pos[1], b->pos[2]) &&
                !l->bichosIluminados.Contiene(b))
                l->bichosIluminados.Add(b);
        for (Dummy* d : dummiesCerca)
            if (ZonaLuz::ContienePunto(*l, d->pos[0], d->pos[1], d->pos[2]) && !l->objetosIluminados.Contiene(d))
                l->objetosIluminados.Add(d);
    }
}

// The stored tone is the table index plus one, so TONO_GRIS at index 1 gives 2. An unknown or
// missing name leaves TONO_NINGUNO.
int Mundo::LoadHuellas(const NodoMsb* nodo) {
    if (!nodo) return 0;
    tonoHuellas = TONO_NINGUNO;
    char texto[51] = {};
    nodo->GetCadenaTag("TONO_HUELLAS", texto, sizeof texto, "");
    const char* const tonos[] = {"TONO_NEGRO", "TONO_GRIS", "TONO_AZUL", "TONO_AZULADO"};
    for (int32_t i = 0; i < 4; i++) {
        if (std::strcmp(texto, tonos[i]) == 0) {
            tonoHuellas = i + 1;
            break;
        }
    }
    return 0;
}
