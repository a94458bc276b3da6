// The world's door-state table, its lists of children and special volumes, the door registers
// and the deferred polygon flag changes (a closing door's polygon shuts once it is free).
#include "Juego/Mundo/Mundo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Mundo/MundoGrabacionComun.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"

#include "utils/TextoSinCaso.h"

#include <algorithm>

int32_t Mundo::GetEstadoPuerta(const char* token) const {
    if (!token) return 0;
    for (const auto& e : estadosPuertas)
        if (IgualTextoSinCaso(e.first.c_str(), token)) return e.second;
    return 0;
}

void Mundo::SetEstadoPuerta(const char* token, int32_t flags) {
    if (!token) return;
    for (auto& e : estadosPuertas)
        if (IgualTextoSinCaso(e.first.c_str(), token)) {
            e.second = flags;
            return;
        }
    estadosPuertas.emplace_back(token, flags);
}

void Mundo::CopiaEstadosPuertas(const GestorPuertas& tabla) {
    tabla.ParaCadaPuerta([this](const char* token, int32_t flags) {
        for (const auto& e : estadosPuertas)
            if (IgualTextoSinCaso(e.first.c_str(), token)) return;
        estadosPuertas.emplace_back(token, flags);
    });
}

int Mundo::AddNino(Bicho* b) {
    if (!b || std::find(ninos.begin(), ninos.end(), b) != ninos.end() ||
        std::find(ninosPendientes.begin(), ninosPendientes.end(), b) != ninosPendientes.end())
        return 1;
    (bloqueoNinos > 0 ? ninosPendientes : ninos).push_back(b);
    return 0;
}

void Mundo::DesbloqueaNinos() {
    if (bloqueoNinos > 0 && --bloqueoNinos == 0) {
        ninos.insert(ninos.end(), ninosPendientes.begin(), ninosPendientes.end());
        ninosPendientes.clear();
    }
}

int Mundo::AddVolumenEspecial(VolumenEspecial* v) {
    if (!v || std::find(volumenesEspeciales.begin(), volumenesEspeciales.end(), v) != volumenesEspeciales.end())
        return 1;
    volumenesEspeciales.push_back(v);
    return 0;
}

int Mundo::QuitaVolumenEspecial(VolumenEspecial* v) {
    auto it = std::find(volumenesEspeciales.begin(), volumenesEspeciales.end(), v);
    if (it == volumenesEspeciales.end()) return 1;
    volumenesEspeciales.erase(it);
    return 0;
}

int Mundo::AddBichoEventos(TramoPared* t) {
    if (!t || std::find(objetosEventos.begin(), objetosEventos.end(), t) != objetosEventos.end()) return 1;
    objetosEventos.push_back(t);
    if (gestoresMapa && gestoresMapa->tramosPared) gestoresMapa->tramosPared->AddObjeto(t);
    return 0;
}

int Mundo::QuitaBichoEventos(TramoPared* t) {
    auto it = std::find(objetosEventos.begin(), objetosEventos.end(), t);
    if (it == objetosEventos.end()) return 1;
    objetosEventos.erase(it);
    if (gestoresMapa && gestoresMapa->tramosPared) gestoresMapa->tramosPared->QuitaObjeto(t);
    return 0;
}

bool Mundo::CierraPuerta(Bicho* puerta) {
    return gestoresMapa && gestoresMapa->listaC && gestoresMapa->listaC->CierraPuerta(puerta);
}

bool Mundo::AbrePuerta(Bicho* puerta) {
    return gestoresMapa && gestoresMapa->listaC && gestoresMapa->listaC->AbrePuerta(puerta);
}

bool Mundo::OcupaPoligono(Bicho* puerta) {
    return gestoresMapa && gestoresMapa->listaA && gestoresMapa->listaA->AddPuerta(puerta);
}

bool Mundo::DesocupaPoligono(Bicho* puerta) {
    return gestoresMapa && gestoresMapa->listaA && gestoresMapa->listaA->QuitaPuerta(puerta);
}

bool Mundo::AddRegistroPoligono(PoligonoSuelo* poligono, Bicho* b) {
    return cargado && gestoresMapa && gestoresMapa->listaB && gestoresMapa->listaB->Add(poligono, b);
}

bool Mundo::TestRegistroPoligono(PoligonoSuelo* poligono, Bicho* b) {
    return cargado && gestoresMapa && gestoresMapa->listaB && gestoresMapa->listaB->Quita(poligono, b);
}

Bicho* Mundo::FindBichoEnPoligono(const PoligonoSuelo* poligono) const {
    return poligono ? poligono->puertaRegistrada : nullptr;
}

ListaEnlazada<Bicho*>* Mundo::FindRegistroPoligono(const PoligonoSuelo* poligono) {
    return cargado && gestoresMapa && gestoresMapa->listaB ? gestoresMapa->listaB->Find(poligono) : nullptr;
}

bool Mundo::AplazaCambioPoligono(PoligonoSuelo* poligono, PoligonoSuelo* escape, uint32_t flags, int32_t modo) {
    if (!poligono || recorriendoCambios) return false;
    cambiosAplazados.push_back(CambioAplazado{poligono, escape, flags, modo});
    return true;
}

void Mundo::CancelaCambioAplazado(const PoligonoSuelo* poligono) {
    cambiosAplazados.erase(std::remove_if(cambiosAplazados.begin(), cambiosAplazados.end(),
                                          [poligono](const CambioAplazado& c) { return c.poligono == poligono; }),
                           cambiosAplazados.end());
}

int Mundo::SerializaCambiosAplazados(int grabar, StreamGrabacion* s) {
    using namespace grabacion_mundo;
    if (!s) return 1;
    int32_t n = int32_t(cambiosAplazados.size());
    // Two polygon references of 8 bytes, the flags and the mode.
    if (!Cuenta(grabar, s, n, 24)) return 1;
    std::vector<CambioAplazado> lista = grabar ? cambiosAplazados : std::vector<CambioAplazado>(size_t(n));
    for (CambioAplazado& c : lista) {
        if (SerializaRefSector(grabar, c.poligono, s) || SerializaRefSector(grabar, c.escape, s)) return 1;
        s->SerializaUint32(grabar, c.flags);
        s->SerializaInt32(grabar, c.modo);
        if (s->HayError()) return 1;
        if (!grabar && !c.poligono) return Falla(s, "saved deferred change without its polygon");
        if (!grabar && c.modo != 0 && c.modo != 1) return Falla(s, "saved deferred change of an unknown mode");
    }
    if (!grabar) cambiosAplazados.swap(lista);
    return 0;
}

void Mundo::AplicaCambiosAplazados() {
    if (cambiosAplazados.empty()) return;
    GestorActivaciones* activaciones = gestoresMapa ? gestoresMapa->activaciones.get() : nullptr;
    recorriendoCambios = 1;
    std::vector<CambioAplazado> pendientes;
    for (const CambioAplazado& c : cambiosAplazados) {
        // Waits while something that moves stands on the polygon.
        bool ocupado = false;
        for (IteradorLista<Bicho*> it(bichos.miembros); !it.IsFin() && !ocupado; it.Next())
            ocupado = it.Get()->poligono == c.poligono && it.Get()->motor;
        if (ocupado) {
            pendientes.push_back(c);
            continue;
        }
        const uint32_t quita = c.modo ? PoligonoSuelo::kTransitable : 0u;
        if (activaciones) {
            if (quita) activaciones->ClearFlags(c.poligono, quita);
            activaciones->SetFlags(c.poligono, c.flags);
        } else {
            c.poligono->flags = (c.poligono->flags & ~quita) | c.flags;
        }
    }
    cambiosAplazados.swap(pendientes);
    recorriendoCambios = 0;
}
