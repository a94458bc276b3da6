// The world's decorative effect objects: the mission's CHUMINADAS section, the list and its tick,
// and the smoke pot character the world builds itself.
#include "Juego/Mundo/Mundo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporBoteHumo.h"
#include "Juego/Efectos/EfectosHumo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/NodoMsb.h"

#include <new>

// Loads, ticks, finds and releases the decorative effect objects, and builds the smoke pot
// character. Objects come from the class registry and must go back to it, never through a plain
// delete. Loading or launching comes before the object joins the list, so a failed one is
// destroyed on the spot and the list never holds it. A failed load returns 1 but keeps the objects
// already added, which stay until they finish or the list is emptied.
int Mundo::LoadChuminadas(const NodoMsb* nodo) {
    if (!nodo) return 0;
    for (int32_t i = 0; i < nodo->GetNumElementos(); i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        if (!e) return 1;
        char clase[61] = {};
        if (const NodoMsb* n = e->GetElemento(0)) n->CopyCadena(clase, int32_t(sizeof clase));
        AnimadorEscenario* a = RegistroChuminadas::Create(clase);
        if (!a) return 1;
        if (a->Load(e->GetElemento(1))) {
            RegistroChuminadas::Destruye(a);
            return 1;
        }
        AddChuminada(a);
    }
    return 0;
}

void Mundo::AddChuminada(AnimadorEscenario* a) {
    if (a) chuminadas.push_back(a);
}

void Mundo::ActualizaChuminadas() {
    // Objects added during the walk wait for the next tick.
    const size_t n = chuminadas.size();
    size_t quedan = 0;
    // Walks by index because an update may add objects and make the vector move its storage.
    // Survivors slide down over finished ones in their old order: with three objects, the second
    // finishing and one added meanwhile, slots 0, 2 and 3 end up in 0, 1 and 2.
    for (size_t i = 0; i < chuminadas.size(); i++) {
        AnimadorEscenario* a = chuminadas[i];
        if (i < n) {
            a->Update();
            if (a->HaTerminado()) {
                RegistroChuminadas::Destruye(a);
                continue;
            }
        }
        chuminadas[quedan++] = a;
    }
    chuminadas.resize(quedan);
}

void Mundo::VaciaChuminadas() {
    for (AnimadorEscenario* a : chuminadas) RegistroChuminadas::Destruye(a);
    chuminadas.clear();
}

int Mundo::AddHumo(int32_t escenario, const float p[3], int32_t valor1, int32_t valor2, int32_t flag, int32_t cuenta,
                   const float* deriva) {
    auto* humo = dynamic_cast<HUMO*>(RegistroChuminadas::Create("HUMO"));
    if (!humo) return 1;
    const float pos[3] = {p[0], p[1], p[2]};
    const int r = humo->Lanza(escenario, pos, valor1, valor2, flag, cuenta, deriva);
    // The launch's own error code goes back to the caller, while a failed creation gives 1.
    if (r != 0) {
        RegistroChuminadas::Destruye(humo);
        return r;
    }
    AddChuminada(humo);
    return 0;
}

AnimadorEscenario* Mundo::FindChuminadaClave(int32_t id) const {
    for (AnimadorEscenario* a : chuminadas)
        if (a->GetId() == id) return a;
    return nullptr;
}

// Returns the finished character, or null with everything built so far released.
Bicho* Mundo::CreaBoteHumo(const float p[3], PoligonoSuelo* poligono, uint32_t angulo) {
    auto* b = new (std::nothrow) Bicho;
    if (!b) return nullptr;
    char nombre[32] = {};
    GetGeneradorNombres().Genera(nombre, sizeof nombre, "BOTE_DE_HUMO");
    if (b->Init(nombre, "NEUTRAL", nullptr, nullptr) != 0) {
        delete b;
        return nullptr;
    }
    const Sector* s = poligono ? poligono->GetSector() : nullptr;
    // Without a polygon or sector the character belongs to no scenario, marked by -1.
    b->escenario = s ? s->GetIndice() : -1;
    for (int i = 0; i < 3; i++) b->pos[i] = p[i];
    b->poligono = poligono;
    b->angulo = angulo;
    b->flagsEstado |= kEstadoBoteHumo;
    Compor* creado = RegistroCompor::Create("ComporBoteHumo");
    auto* c = dynamic_cast<ComporBoteHumo*>(creado);
    if (!c || c->InitCreado() != 0) {
        // Released through the pointer the registry gave, since the cast one is null when the
        // class does not match. The character does not hold the behaviour yet, so both are freed
        // separately.
        RegistroCompor::Destruye(creado);
        delete b;
        return nullptr;
    }
    c->representacion.InitCilindro(b->escenario, 5.0f, 5.0f, "BOMBAHUMO.AN2", 1);
    b->SetComportamiento(c);
    b->Activa();
    AddBicho(b);
    AddBichoAListas(b, LISTA_EJEC);
    ColocacionBicho colocacion;
    colocacion.angulo = angulo;
    for (int i = 0; i < 3; i++) colocacion.pos[i] = p[i];
    colocacion.poligono = poligono;
    // The placement lives on this stack, so its address holds only during the call. It is sent
    // last, once the behaviour is set and the character is in the lists.
    b->NotifyEvento(kEventoColocado, reinterpret_cast<intptr_t>(&colocacion));
    return b;
}
