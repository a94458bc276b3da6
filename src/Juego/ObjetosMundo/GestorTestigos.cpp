// The witness marker.
#include "Juego/ObjetosMundo/GestorTestigos.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <new>

namespace {
// Name reference at least 4, then 8 bytes.
constexpr int32_t kBytesTestigo = 12;
constexpr int32_t kMaxTestigos = 100000;
// An unmarked witness gains one failure per selection round and is dropped when the count passes
// 5, that is, on the sixth round.
constexpr int32_t kMaxFallos = 5;

// The test for both joining the list and staying in it: a character without active sight is no
// witness.
bool VistaActiva(const Bicho* b) { return b && b->vista && b->vista->IsActiva(); }

GEEscena* EscenaTestigo(int32_t escenario) {
    if (!g_Mundo || escenario < 0 || escenario >= g_Mundo->GetNumEscenarios()) return nullptr;
    Escenario* e = g_Mundo->GetEscenario(escenario);
    return e ? e->escena.get() : nullptr;
}
} // namespace

GestorTestigos::GestorTestigos() = default;
GestorTestigos::~GestorTestigos() { QuitaObjeto(); }

// The object is made and removed through its scene. If that scene can no longer be reached, the
// pointer is just forgotten.
void GestorTestigos::QuitaObjeto() {
    if (objeto)
        if (GEEscena* e = EscenaTestigo(escenarioObjeto)) e->QuitaObjeto(objeto);
    objeto = nullptr;
}

void GestorTestigos::CreaObjeto() {
    QuitaObjeto();
    // The scene holding the object is noted apart from escenario, which may change before the
    // object is moved or removed.
    escenarioObjeto = escenario;
    GEEscena* e = EscenaTestigo(escenarioObjeto);
    if (!e) return;
    objeto = e->CreaObjeto(0);
    if (!objeto) return;
    if (objeto->SetNumObjetos(1) != 0) {
        QuitaObjeto();
        return;
    }
    objeto->volumen.SetCilindro(20.0f, 2.0f);
    GEBitmap* imagen = libreria ? libreria->GetBitmap("Testigo") : nullptr;
    // Without the image the scene object still exists, with nothing to draw. Once handed to
    // SetObjeto the effect is no longer deleted here; the other branch frees one whose Init
    // failed.
    auto* d = imagen ? new (std::nothrow) GEObjetoEfecto : nullptr;
    if (d && d->Init() == 0) {
        d->imagen = imagen;
        objeto->SetObjeto(d, 0);
    } else {
        delete d;
    }
    // Starts hidden at the origin; Oculta and ColocaObjeto change that separately.
    objeto->flags |= GEObjeto3D::FLAG_OCULTO;
    objeto->posicion = objeto->posicionVolumen = Vec3{0.0f, 0.0f, 0.0f};
}

void GestorTestigos::ColocaObjeto() {
    if (!objeto) return;
    // escenarioObjeto changes only when the move succeeds, so it keeps naming the scene that holds
    // the object, and the next call tries again.
    if (escenario != escenarioObjeto) {
        GEEscena* origen = EscenaTestigo(escenarioObjeto);
        GEEscena* destino = EscenaTestigo(escenario);
        if (origen && destino && origen->PasaObjetoAEscena(destino, objeto) == 0) escenarioObjeto = escenario;
    }
    objeto->posicion = objeto->posicionVolumen = Vec3{pos[0], pos[1], pos[2]};
}

void GestorTestigos::Oculta(bool oculto) {
    if (!objeto) return;
    if (oculto)
        objeto->flags |= GEObjeto3D::FLAG_OCULTO;
    else
        objeto->flags &= ~uint32_t(GEObjeto3D::FLAG_OCULTO);
}

// Clears the lists and flags but does not touch the scene object or the library; Libera releases
// those.
int GestorTestigos::Init() {
    testigos.clear();
    numMarcados = 0;
    actual = nullptr;
    cargado = 0;
    return 0;
}

int GestorTestigos::Load() {
    if (cargado) Libera();
    pos[0] = pos[1] = pos[2] = 0.0f;
    poligono = nullptr;
    ticks = numMarcados = 0;
    actual = nullptr;
    testigos.clear();
    libreria.reset(new (std::nothrow) GELibreriaGrafica);
    // A library that cannot be read is not an error: the marker then works without an image.
    if (libreria && libreria->Carga("DATA\\INTERFAZ\\TESTIGO.GRL") != 0) libreria.reset();
    mostrado = 0;
    cargado = 1;
    return 0;
}

void GestorTestigos::Libera() {
    // The object goes before the library, because its effect points to a bitmap from it.
    QuitaObjeto();
    libreria.reset();
    testigos.clear();
    numMarcados = 0;
    actual = nullptr;
    mostrado = 0;
    cargado = 0;
}

void GestorTestigos::Muestra() {
    mostrado = 1;
    // The scene object is made the first time the marker shows, so that a world that never
    // observes a point keeps its scenes as the mission made them.
    if (!objeto && cargado) CreaObjeto();
    // Each showing starts a fresh round: earlier witnesses, the current one and the tick count are
    // dropped.
    Oculta(false);
    ticks = 0;
    actual = nullptr;
    testigos.clear();
    numMarcados = 0;
}

void GestorTestigos::SetPos(const float punto[3], PoligonoSuelo* p) {
    for (int i = 0; i < 3; i++) pos[i] = punto[i];
    poligono = p;
    // Without a polygon or sector the earlier scenario is kept, and only the position changes.
    const Sector* s = p ? p->GetSector() : nullptr;
    if (s) escenario = s->GetIndice();
    ColocaObjeto();
}

// Hides the marker and forgets its witnesses, but keeps the object and library for the next
// Muestra.
void GestorTestigos::Reset() {
    mostrado = 0;
    Oculta(true);
    ticks = 0;
    actual = nullptr;
    testigos.clear();
    numMarcados = 0;
}

void GestorTestigos::AddTestigo(Bicho* b) {
    if (!VistaActiva(b)) return;
    for (RegistroTestigo& r : testigos) {
        if (r.bicho != b) continue;
        // Counted only when the mark is new, so numMarcados stays equal to the number of marked
        // records. Being added again also clears the failures.
        if (!r.marcado) numMarcados++;
        r.marcado = 1;
        r.fallos = 0;
        return;
    }
    testigos.push_back({b, 1, 0});
    numMarcados++;
}

// More marked witnesses mean shorter turns: 1 gives 100 ticks, 2 give 50, 3 give 33, and 4 or more
// give 25. With none it is 100, which also avoids a division by zero.
int32_t GestorTestigos::GetPeriodo() const { return numMarcados > 0 ? std::max<int32_t>(100 / numMarcados, 25) : 100; }

void GestorTestigos::Actualiza() {
    if (!mostrado) return;
    ticks++;
    // While there is no current witness the period is not waited for, and a choice is tried on
    // every tick.
    if (ticks < GetPeriodo() && actual) return;
    ticks = 0;
    if (testigos.empty()) return;
    std::vector<RegistroTestigo> quedan;
    quedan.reserve(testigos.size());
    bool hayElegido = false;
    RegistroTestigo elegido;
    for (RegistroTestigo& r : testigos) {
        const bool activa = VistaActiva(r.bicho);
        // The first active, marked record is taken out here and put back at the end unmarked, so
        // the witnesses take turns. With A and B marked, this round picks A and leaves B, A; the
        // next picks B. A needs another AddTestigo to be chosen again.
        if (!hayElegido && activa && r.marcado) {
            hayElegido = true;
            elegido = r;
            continue;
        }
        if (!r.marcado) r.fallos++;
        if (!activa || r.fallos > kMaxFallos) {
            if (r.marcado && numMarcados > 0) numMarcados--;
            continue;
        }
        quedan.push_back(r);
    }
    // When nobody qualifies, actual keeps its earlier value.
    if (hayElegido) {
        actual = elegido.bicho;
        elegido.marcado = 0;
        elegido.fallos = 0;
        if (numMarcados > 0) numMarcados--;
        quedan.push_back(elegido);
    }
    testigos = std::move(quedan);
}

// The records and actual hold bare pointers, so both are cleared of the character.
void GestorTestigos::Quita(Bicho* b) {
    for (size_t i = 0; i < testigos.size(); i++) {
        if (testigos[i].bicho != b) continue;
        if (testigos[i].marcado && numMarcados > 0) numMarcados--;
        testigos.erase(testigos.begin() + std::ptrdiff_t(i));
        break;
    }
    if (actual == b) actual = nullptr;
}

int GestorTestigos::Serializa(int grabar, StreamGrabacion* s) {
    uint8_t c = cargado;
    s->SerializaUint8(grabar, c);
    if (s->HayError()) return 1;
    if (!c) {
        if (!grabar) Libera();
        return 0;
    }
    // Starts from a freshly loaded state, which also removes the old scene object before escenario
    // is replaced.
    if (!grabar) Load();
    auto falla = [&]() {
        if (!grabar) Libera();
        return 1;
    };
    PosMundo p;
    p.x = pos[0], p.y = pos[1], p.z = pos[2], p.poligono = poligono;
    s->SerializaFloat(grabar, p.x);
    s->SerializaFloat(grabar, p.y);
    s->SerializaFloat(grabar, p.z);
    uint8_t m = mostrado;
    s->SerializaUint8(grabar, m);
    if (s->HayError() || SerializaRefSectorImpl(grabar, p.poligono, s)) return falla();
    int32_t n = int32_t(testigos.size());
    if (!SerializaCuenta(grabar, s, n, kBytesTestigo, kMaxTestigos)) {
        if (!s->HayError()) s->MarcaError("saved witness count out of range");
        return falla();
    }
    // Reading goes into a separate list, and the members are set only after the whole block has
    // been read without error.
    std::vector<RegistroTestigo> leidos(grabar ? testigos : std::vector<RegistroTestigo>(size_t(n)));
    for (RegistroTestigo& r : leidos) {
        if (SerializaRefBicho(grabar, r.bicho, s)) return falla();
        uint8_t relleno[3] = {};
        s->SerializaUint8(grabar, r.marcado);
        s->Serializa(grabar, relleno, 3);
        s->SerializaInt32(grabar, r.fallos);
    }
    int32_t t = ticks, nm = numMarcados, e = escenario;
    Bicho* a = actual;
    s->SerializaInt32(grabar, t);
    s->SerializaInt32(grabar, nm);
    if (s->HayError() || SerializaRefBicho(grabar, a, s)) return falla();
    s->SerializaInt32(grabar, e);
    if (s->HayError()) return falla();
    if (!grabar) {
        pos[0] = p.x, pos[1] = p.y, pos[2] = p.z, poligono = p.poligono;
        mostrado = m ? 1 : 0;
        // Watchers that no longer exist are forgotten.
        numMarcados = 0;
        testigos.clear();
        for (const RegistroTestigo& r : leidos) {
            if (!r.bicho) continue;
            testigos.push_back({r.bicho, uint8_t(r.marcado ? 1 : 0), r.fallos});
            if (r.marcado) numMarcados++;
        }
        // The saved marked count (nm) is recounted from the records kept.
        ticks = t, actual = a, escenario = e;
        // The scene object is not in the save, so it is made again here. This must follow the
        // restoring of escenario and pos, which decide its scene and place.
        if (mostrado) {
            CreaObjeto();
            ColocaObjeto();
        }
        Oculta(!mostrado);
    }
    return 0;
}
