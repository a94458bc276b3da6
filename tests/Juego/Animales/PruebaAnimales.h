// What the penguin's, the walrus's and the crocodile's tests share: a land square with deep water
// east of it, an animal entity with a vision, and doubles of the four parts an animal owns.
#pragma once

#include "comun/MundoPrueba.h"
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Animales/Animal.h"
#include "Juego/Animales/PartesAnimal.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Records the orders and reports the movement state the test gives.
class GestorAnimalDoble : public GestorMovimiento {
public:
    // The order is noted before falla is returned, so a refused walk still appears in destinos.
    // Speed, running and type keep just the latest order, which may equally come from GoToBicho.
    int GoToPos(const PosMundo& p, float v, uint8_t corre, int32_t, uint8_t, int32_t tipo, int32_t flags) override {
        destinos.push_back(p);
        velocidad = v, corriendo = corre, tipoMov = tipo, flagsMov = flags;
        return falla;
    }
    int GoToBicho(Bicho* b, float v, uint8_t corre, int32_t, int32_t, int32_t tipo, int32_t flags) override {
        objetivos.push_back(b);
        velocidad = v, corriendo = corre, tipoMov = tipo, flagsMov = flags;
        return falla;
    }
    // Notes the angle and leaves the entity's heading as it was.
    uint32_t GirarA(uint32_t a, int32_t) override {
        giros.push_back(a);
        return 0;
    }
    uint32_t GirarHaciaPos(const float*, int32_t) override {
        girosHacia++;
        return 0;
    }
    void ReanudaPatrulla() override { reanudaciones++; }
    // dado starts as PARADO, so a walk looks finished as soon as it is asked about, unless the
    // test sets another state.
    int32_t GetEstado() const override { return dado; }
    void Stop() override { paradas++; }
    std::vector<PosMundo> destinos;
    std::vector<Bicho*> objetivos;
    std::vector<uint32_t> giros;
    float velocidad = 0;
    uint8_t corriendo = 0;
    int32_t tipoMov = 0, flagsMov = 0;
    int falla = 0;
    int32_t dado = PARADO;
    int32_t reanudaciones = 0, paradas = 0, girosHacia = 0;
};

// Plays until the test ends the animation.
class ReproductorAnimalDoble : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        animacion = a;
        estado = REPRODUCIENDO;
        empezadas.push_back(a);
        return estado;
    }
    void Stop() override { estado = PARADA; }
    std::vector<int32_t> empezadas;
};

// Counts impacts; a killing one leaves no life.
class MuerteAnimalDoble : public Muerte {
public:
    int SetBicho(Bicho* b) override {
        bicho = b;
        return 0;
    }
    void RecibeImpacto(const RegistroImpacto&) override {
        impactos++;
        if (bicho && mata) bicho->vida = 0;
    }
    // Empty, so an animal whose life is 0 stays as the impact left it.
    void Update() override {}
    bool mata = false;
    int32_t impactos = 0;
};

// Notes the events it receives and the impact templates among them.
class VictimaAnimal : public Compor {
public:
    // The payload is read for event 5 alone and may be null; the type is copied out because the
    // message belongs to the sender.
    void Mensaje(int32_t e, intptr_t p) override {
        eventos.push_back(e);
        if (e == 5 && p) plantillas.push_back(reinterpret_cast<const MensajeImpacto*>(p)->plantilla->datos.tipo);
    }
    std::vector<int32_t> eventos, plantillas;
};

// Base fixture: a test class calls this SetUp first, then prepares its behaviour and may replace
// parts with Dobles, and in TearDown detaches the behaviour before calling this one. The entities
// and the vision, volume and behaviour they point to are plain members, so none of these is handed
// over to them.
class PruebaAnimales : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        PathTool::InitTabla(PathTool::kCapacidadMision);
        ruidos.Init();
        mundo.gestorRuidos = &ruidos;
        // Two squares of 1000 by 1000 share the edge x = 1000 through vertices 1 and 2. Polygon 0
        // covers x from 0 to 1000 and becomes tierra; polygon 1, with SUELO 4, covers 1000 to 2000
        // and becomes agua.
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 1000 0\nV 1000 1000\nV 0 1000\nV 2000 0\nV 2000 1000\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 SUELO 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 4 5 2 ALTURA 0 SUELO 4 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        tierra = tabla->GetSector(0)->GetPoligono(0);
        agua = tabla->GetSector(0)->GetPoligono(1);
        ASSERT_EQ(cilindro.Set(20, 10), 0);
        for (Bicho* b : {&animal, &otro, &tercero}) {
            b->poligono = tierra;
            b->pos[0] = b->pos[1] = 500;
            // One cylinder serves the three entities; TearDown takes the pointer back from them.
            b->volumen = &cilindro;
            b->vida = b->vidaMaxima = 100;
        }
        animal.SetVista(&vista);
        vista.SetDueno(&animal);
        vista.SetActiva(true);
        otro.SetComportamiento(&victima);
        RegistraBichos(mundo, {&animal, &otro, &tercero});
    }
    void TearDown() override {
        // victima is destroyed before the entities, being declared after them, so otro must drop
        // it first.
        otro.SetComportamiento(nullptr);
        animal.SetVista(nullptr);
        for (Bicho* b : {&animal, &otro, &tercero}) b->volumen = nullptr;
        VaciaBichos(mundo);
        mundo.gestorRuidos = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
    // The parts replaced by doubles (the watcher stays real).
    void Dobles(PartesAnimal& p) {
        // reset hands ownership to the behaviour and deletes the former part; g, rep and m just
        // watch, and are valid while those parts exist. Call it after Init and before SetBicho, as
        // the penguin's fixture does.
        p.gestor.reset(g = new GestorAnimalDoble);
        p.reproductor.reset(rep = new ReproductorAnimalDoble);
        p.muerte.reset(m = new MuerteAnimalDoble);
    }
    // The entity seen at (x, y) on land.
    void Ve(Bicho* b, float x, float y) {
        // Moves the entity itself as well as its entry. A second call for the same entity updates
        // the entry in place, so it makes no duplicate and the order stays.
        b->pos[0] = x, b->pos[1] = y;
        for (EntradaPercibida& e : vista.percibidos)
            if (e.GetBicho() == b) {
                e.pos[0] = x, e.pos[1] = y;
                return;
            }
        vista.percibidos.emplace_back();
        EntradaPercibida& e = vista.percibidos.back();
        RefSegura::Set(&e.ref, b);
        e.pos[0] = x, e.pos[1] = y;
        // Set to land whatever x is, so x should stay within 0 to 1000.
        e.poligono = tierra;
    }
    void NoVe() { vista.percibidos.clear(); }
    // An impact from (x, y).
    static void Golpea(Compor& c, Bicho* tirador, float x, float y, PoligonoSuelo* pol) {
        // Template and message live on this stack frame, so the receiver must copy what it needs
        // before Mensaje returns.
        PlantillaOrden p;
        p.Set(1);
        MensajeImpacto r;
        r.tirador = tirador;
        r.plantilla = &p;
        r.pos[0] = x, r.pos[1] = y;
        r.poligono = pol;
        c.Mensaje(5, reinterpret_cast<intptr_t>(&r));
    }

    GestorRuidos ruidos;
    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* tierra = nullptr;
    PoligonoSuelo* agua = nullptr;
    ColisionCilindro cilindro;
    Vista vista;
    Bicho animal{"ANIMAL1"}, otro{"COMANDO"}, tercero{"SOLDADO9"};
    VictimaAnimal victima;
    // Null until Dobles runs.
    GestorAnimalDoble* g = nullptr;
    ReproductorAnimalDoble* rep = nullptr;
    MuerteAnimalDoble* m = nullptr;
};
