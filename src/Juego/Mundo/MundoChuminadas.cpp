// The world's decorative effects (CHUMINADAS): reading, adding, the per-tick pass, and the smoke pot
// character the world builds itself.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/NodoMsb.h"

#include <new>

uint32_t NuevaClaveChuminada() { return g_Mundo ? g_Mundo->siguienteClaveChuminada++ : 0; }

int Mundo::AddChuminada(AnimadorEscenario* c) {
    if (chuminadas.GetBloqueos() != 0) return 1;
    return chuminadas.Add(c) ? 1 : 0;
}

int Mundo::AddHumo(int32_t escenario, const float p[3], float a, float b, float c, float d, const void* extra) {
    AnimadorEscenario* humo = RegistroChuminadas::Create("HUMO");
    if (!humo) return 1;
    const int r = humo->Start(escenario, p, a, b, c, d, extra);
    // A smoke the list cannot keep would be nobody's: it goes too.
    if (r == 1 || chuminadas.GetBloqueos() != 0 || !chuminadas.Add(humo)) RegistroChuminadas::Destruye(humo);
    return r;
}

AnimadorEscenario* Mundo::FindChuminadaClave(uint32_t clave) const {
    for (NodoLista* n = chuminadas.GetPrimerNodo(); n; n = chuminadas.GetSiguiente(n)) {
        AnimadorEscenario* c = ListaEnlazada<AnimadorEscenario*>::GetElemento(n);
        if (c->clave == clave) return c;
    }
    return nullptr;
}

int Mundo::LoadChuminadas(const NodoMsb* nodo) {
    for (int32_t i = 0; nodo && i < nodo->GetNumElementos(); i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        const NodoMsb* clase = e ? e->GetElemento(0) : nullptr;
        char nombre[61] = {};
        if (clase) clase->CopyCadena(nombre, sizeof nombre);
        AnimadorEscenario* c = RegistroChuminadas::Create(nombre);
        if (!c) return 1;
        if (c->Load(e->GetElemento(1)) == 1) {
            RegistroChuminadas::Destruye(c);
            return 1;
        }
        if (chuminadas.GetBloqueos() != 0 || !chuminadas.Add(c)) RegistroChuminadas::Destruye(c);
    }
    return 0;
}

void Mundo::ActualizaChuminadas() {
    IteradorLista<AnimadorEscenario*> it(chuminadas);
    while (!it.IsFin()) {
        AnimadorEscenario* c = it.Get();
        c->Update();
        if (c->IsTerminado()) {
            RegistroChuminadas::Destruye(c);
            it.BorraActual();
        } else {
            it.Next();
        }
    }
}

void Mundo::BorraChuminadas() {
    while (AnimadorEscenario* c = chuminadas.GetPrimero()) {
        chuminadas.PopPrimero();
        RegistroChuminadas::Destruye(c);
    }
}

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
    b->escenario = s ? s->GetIndice() : -1;
    for (int i = 0; i < 3; i++) b->pos[i] = p[i];
    b->poligono = poligono;
    b->angulo = angulo;
    b->flagsEstado |= kEstadoBoteHumo;
    Compor* c = RegistroCompor::Create("ComporBoteHumo");
    if (!c || c->Reset() != 0) {
        RegistroCompor::Destruye(c);
        return b;
    }
    b->SetComportamiento(c);
    b->Activa();
    AddBicho(b);
    AddBichoAListas(b, LISTA_EJEC);
    ColocacionBicho colocacion;
    colocacion.angulo = angulo;
    for (int i = 0; i < 3; i++) colocacion.pos[i] = p[i];
    colocacion.poligono = poligono;
    b->NotifyEvento(kEventoColocado, reinterpret_cast<intptr_t>(&colocacion));
    return b;
}
