// Test fixture for a player unit running one user action: the character, its contents, doubles of
// the movement manager and the animation player that the test drives, entities that record the
// events they hear, and a drama manager that records its events.
#pragma once

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/ComporInterruptor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

class GestorUnidadPruebaDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        return respuesta;
    }
    int32_t GetEstado() const override { return estado; }
    void Stop() override { paradas++; }
    void AbortaOrden() override { abortos++; }
    int32_t Cuenta(int32_t tipo) const {
        int32_t n = 0;
        for (const OrdenMovimiento& o : ordenes) n += o.tipo == tipo;
        return n;
    }
    int respuesta = 0;
    int32_t estado = EN_CURSO;
    std::vector<OrdenMovimiento> ordenes;
    int32_t paradas = 0, abortos = 0;
};

// Plays each animation until the test says it has finished.
class ReproductorUnidadPruebaDoble : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        animacion = a;
        estado = REPRODUCIENDO;
        framesRestantes = 1000;
        empezadas.push_back(a);
        return estado;
    }
    void Stop() override {
        estado = PARADA;
        paradas++;
    }
    std::vector<int32_t> empezadas;
    int32_t paradas = 0;
};

class BichoEscucha : public Bicho {
public:
    using Bicho::Bicho;
    void NotifyEvento(int32_t evento, intptr_t parametro) override { eventos.emplace_back(evento, parametro); }
    int32_t Cuenta(int32_t evento) const {
        int32_t n = 0;
        for (const auto& e : eventos) n += e.first == evento;
        return n;
    }
    std::vector<std::pair<int32_t, intptr_t>> eventos;
};

// The drama manager's and the interface's side: what the actions asked for.
struct ServiciosDramaPrueba : ServiciosPartida {
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    int32_t AddEventoDrama(Bicho*, int32_t tipo, Bicho* objetivo) override {
        eventos.emplace_back(tipo, objetivo);
        return siguienteId++;
    }
    void RemoveEventoDrama(int32_t id) override { quitados.push_back(id); }
    int32_t AddEventoCamaraPlano(Bicho*, const InfoCompPos& camara, int32_t tipo) override {
        planos.push_back(tipo);
        escenarioPlano = camara.escenario;
        return siguienteId++;
    }
    void AbreExamen(Bicho* a, Bicho* b) override { examenes.emplace_back(a, b); }
    void AbrePeticionIntercambio(Bicho*, Bicho*, int32_t) override { peticiones++; }
    void AbrePropuestaIntercambio(Bicho*, Bicho*, int32_t) override { propuestas++; }
    std::vector<std::pair<int32_t, Bicho*>> eventos;
    std::vector<int32_t> quitados, planos;
    std::vector<std::pair<Bicho*, Bicho*>> examenes;
    int32_t siguienteId = 10, escenarioPlano = -1, peticiones = 0, propuestas = 0;
};

class UnidadPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        serviciosAnteriores = GetServiciosPartida();
        SetServiciosPartida(&servicios);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        mundo.AddBicho(bicho.get());
        bicho->contenido = new ContenidoBicho;
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorUnidadPruebaDoble;
        unidad->SetGestorMovimiento(gestor);
        reproductor = new ReproductorUnidadPruebaDoble;
        unidad->SetReproductorAnim(reproductor);
    }
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        VaciaBichos(mundo);
        for (auto& o : objetos) QuitaDeContenido(o.get());
        delete bicho->contenido;
        bicho->contenido = nullptr;
        bicho.reset();
        objetos.clear();
        otros.clear();
        SetServiciosPartida(serviciosAnteriores);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // The unit's action of that class.
    template <class T> T* CreaAccion(const char* clase) {
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), clase)) return static_cast<T*>(unidad->CreaAccionIndice(i));
        return nullptr;
    }
    // A world entity that records its events.
    BichoEscucha* Otro(const char* nombre, uint32_t tipo, float x, float y) {
        otros.push_back(std::make_unique<BichoEscucha>(nombre));
        BichoEscucha* b = otros.back().get();
        b->tipo = tipo;
        b->pos[0] = x, b->pos[1] = y;
        mundo.AddBicho(b);
        mundo.AplicaColas();
        return b;
    }
    // An item of that type in the character's contents.
    Bicho* Lleva(uint32_t tipo) {
        objetos.push_back(std::make_unique<BichoEscucha>("OBJETO"));
        Bicho* o = objetos.back().get();
        o->tipo = tipo;
        auto* e = new EntradaContenido;
        e->bicho = o;
        bicho->contenido->GetLista().Add(e);
        o->contenedor = bicho.get();
        mundo.AddBicho(o);
        mundo.AplicaColas();
        return o;
    }
    // A saved block with the word after the shared action fields (the state) replaced.
    std::vector<uint8_t> ConEstado(std::vector<uint8_t> bloque, int32_t estado) const {
        // Loaded byte, owner name (length word, text, zero), mark, gesture word, pending byte.
        const size_t base = 1 + 4 + std::strlen(bicho->GetNombreToken()) + 1 + 1 + 4 + 1;
        if (bloque.size() >= base + 4) std::memcpy(&bloque[base], &estado, 4);
        return bloque;
    }
    void QuitaDeContenido(Bicho* o) {
        if (bicho && bicho->contenido && o->contenedor == bicho.get()) bicho->RemoveContenido(o);
        o->contenedor = nullptr;
    }
    void Ordena(int32_t tipo, Bicho* ref = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, ref);
        Ordena(o);
    }
    void Ordena(const Orden& o) { unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o)); }
    void Tick() { unidad->Update(); }
    void FinAnim() { reproductor->estado = ReproductorAnim::TERMINADA; }

    Mundo mundo;
    Mundo* anterior = nullptr;
    ServiciosPartida* serviciosAnteriores = nullptr;
    ServiciosDramaPrueba servicios;
    std::unique_ptr<Bicho> bicho;
    std::vector<std::unique_ptr<BichoEscucha>> otros, objetos;
    std::unique_ptr<ComporUsuario> unidad;
    GestorUnidadPruebaDoble* gestor = nullptr;
    ReproductorUnidadPruebaDoble* reproductor = nullptr;
};
