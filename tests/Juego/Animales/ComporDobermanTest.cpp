// The guard dog: what it perceives and prefers, how it chases, bites, eats and sleeps, what the
// soldiers and the vehicles learn from it, and its saved block.
#include "comun/MundoPrueba.h"
#include "comun/MundoPuerto.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Animales/Animal.h"
#include "Juego/Animales/ComporDoberman.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/TablaEscenarios.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records the dog's orders and reports the movement state the test gives.
class GestorPerro : public GestorMovimiento {
public:
    int GoToPos(const PosMundo& p, float v, uint8_t, int32_t, uint8_t, int32_t, int32_t flags) override {
        ordenes.push_back(ORDEN_IR_A_POS);
        destino = p, velocidad = v, flagsOrden = flags;
        return 0;
    }
    int GoToBicho(Bicho* b, float v, uint8_t, int32_t, int32_t, int32_t, int32_t) override {
        ordenes.push_back(ORDEN_IR_A_BICHO);
        objetivo = b, velocidad = v;
        return falla;
    }
    uint32_t GirarA(uint32_t a, int32_t) override {
        ordenes.push_back(ORDEN_GIRAR);
        angulos.push_back(a);
        return 0;
    }
    uint32_t GirarHaciaPos(const float*, int32_t) override {
        ordenes.push_back(ORDEN_GIRAR_HACIA);
        return 0;
    }
    uint32_t CambiarPostura(int32_t e, Bicho*) override {
        posturas.push_back(e);
        return 0;
    }
    void ReanudaPatrulla() override { reanudaciones++; }
    int32_t GetEstado() const override { return dado; }
    void Stop() override { paradas++; }
    enum { ORDEN_IR_A_POS = 100, ORDEN_IR_A_BICHO, ORDEN_GIRAR, ORDEN_GIRAR_HACIA };
    std::vector<int32_t> ordenes, posturas;
    std::vector<uint32_t> angulos;
    PosMundo destino;
    Bicho* objetivo = nullptr;
    float velocidad = 0;
    int32_t flagsOrden = 0;
    int falla = 0;
    int32_t dado = PARADO;
    int32_t reanudaciones = 0, paradas = 0;
};

// Plays until the test stops it.
class ReproductorPerro : public ReproductorAnim {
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

// Reports what the test says an impact did.
class MuertePerro : public Muerte {
public:
    void RecibeImpacto(const RegistroImpacto& r) override {
        impactos++;
        estado = informe;
        if (bicho && mata) bicho->vida = 0;
        (void)r;
    }
    void Update() override {}
    int32_t informe = kSinNovedad;
    bool mata = false;
    int32_t impactos = 0;
};

// An entity that notes the events it receives and the impact templates among them.
class Victima : public Compor {
public:
    void Mensaje(int32_t e, intptr_t p) override {
        eventos.push_back(e);
        if (e == 5 && p) plantillas.push_back(reinterpret_cast<const RegistroImpacto*>(p)->plantilla->datos.tipo);
    }
    std::vector<int32_t> eventos, plantillas;
};

class Perro : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        PathTool::InitTabla(PathTool::kCapacidadMision);
        ruidosMundo.Init();
        mundo.gestorRuidos = &ruidosMundo;
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{2, 0, 4}, {1, 0, 4}}), 0);
        mundo.tablaSectores = &sectores;
        suelo = sectores.GetSector(0)->GetPoligono(0);
        otroEscenario = sectores.GetSector(1)->GetPoligono(0);
        perro.poligono = suelo;
        perro.vida = perro.vidaMaxima = 100;
        perro.SetVista(&vista);
        perro.SetOido(&oido);
        vista.SetDueno(&perro);
        vista.SetActiva(true);
        oido.SetBicho(&perro);
        for (Bicho* b : {&enemigo, &otro, &comida}) b->poligono = suelo;
        enemigo.SetComportamiento(&victima);
        comida.SetComportamiento(&victimaComida);
        RegistraBichos(mundo, {&perro, &enemigo, &otro, &comida});
        ASSERT_EQ(c.Init(nullptr), 0);
        c.distanciaMordisco2 = 40.0f * 40.0f;
        c.gestorMovimiento.reset(g = new GestorPerro);
        c.reproductor.reset(rep = new ReproductorPerro);
        c.muerte.reset(m = new MuertePerro);
        ASSERT_EQ(c.SetBicho(&perro), 0);
    }
    void TearDown() override {
        c.QuitaBicho();
        enemigo.SetComportamiento(nullptr);
        comida.SetComportamiento(nullptr);
        perro.SetVista(nullptr);
        perro.SetOido(nullptr);
        VaciaBichos(mundo);
        mundo.gestorRuidos = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
    void Ve(Bicho* b, float x, int bit) {
        Animal::PonBitTipo(b, bit, true);
        b->pos[0] = x;
        vista.percibidos.emplace_back();
        EntradaPercibida& e = vista.percibidos.back();
        RefSegura::Set(&e.ref, b);
        e.pos[0] = x;
        e.poligono = suelo;
    }
    Ruido* Oye(int32_t clase, PoligonoSuelo* pol, Bicho* fuente = nullptr) {
        ruidos.push_back(std::make_unique<Ruido>());
        Ruido* r = ruidos.back().get();
        r->clase = clase, r->poligono = pol, r->fuente = fuente;
        oido.Anota(r);
        return r;
    }
    GestorRuidos ruidosMundo;
    TablaSectores sectores;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Vista vista;
    Oido oido;
    Bicho perro{"PERRO1"}, enemigo{"COMANDO"}, otro{"ESPIA"}, comida{"COMIDA1"};
    Victima victima, victimaComida;
    PoligonoSuelo* suelo = nullptr;
    PoligonoSuelo* otroEscenario = nullptr;
    std::vector<std::unique_ptr<Ruido>> ruidos;
    ComporDoberman c;
    GestorPerro* g = nullptr;
    ReproductorPerro* rep = nullptr;
    MuertePerro* m = nullptr;
};

} // namespace

TEST_F(Perro, EmpiezaDeGuardiaODormidoSegunDurmiente) {
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_GUARDIA);
    EXPECT_EQ(g->reanudaciones, 1);
    c.estado = ComporDoberman::EDB_INICIO;
    c.durmiente = 1;
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_DUERME);
    EXPECT_FALSE(vista.IsActiva());
    ASSERT_EQ(g->posturas.size(), 1u);
    EXPECT_EQ(g->posturas[0], 5);
    // Asleep it still hears: a footstep in its own scenario turns it and wakes the vision.
    Oye(4, suelo);
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_GIRA_A_RUIDO);
    EXPECT_TRUE(vista.IsActiva());
}

TEST_F(Perro, LaPercepcionPrefiereClaseBajaYEntreIgualesLaMasCercana) {
    struct Caso {
        const char* nombre;
        int bitA;
        float xA;
        int bitB;
        float xB;
        int32_t clase;
        bool esB;
    };
    const Caso casos[] = {
        {"enemy beats a food", 23, 10, 1, 200, 0, true},
        {"nearer later enemy replaces", 1, 200, 14, 50, 0, true},
        {"farther later enemy does not", 1, 50, 1, 200, 0, false},
        {"equal distance: the later wins", 11, 80, 11, 80, 2, true},
        {"a kind-11 entity (2) beats a nearer food (4)", 23, 10, 11, 300, 2, true},
        {"crowd bit 22 is class 3", 22, 10, 0, 10, 3, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        vista.percibidos.clear();
        enemigo.SetBitsTipo(0);
        otro.SetBitsTipo(0);
        Ve(&enemigo, k.xA, k.bitA);
        Ve(&otro, k.xB, k.bitB);
        ASSERT_TRUE(c.Percibe());
        EXPECT_EQ(c.percepcion.clase, k.clase);
        EXPECT_EQ(c.percepcion.bicho, k.esB ? &otro : &enemigo);
    }
    // An entity without any of the read bits gives nothing.
    vista.percibidos.clear();
    enemigo.SetBitsTipo(0);
    Ve(&enemigo, 10, 40);
    EXPECT_FALSE(c.Percibe());
}

TEST_F(Perro, SoloElUltimoRuidoCuentaYLosUmbralesFiltran) {
    // A food noise (class 4) heard first is dropped for the later footstep (class 5).
    Oye(15, suelo, &comida);
    Oye(16, suelo);
    ASSERT_TRUE(c.Percibe());
    EXPECT_EQ(c.percepcion.clase, 5);
    // While chasing only enemies in sight (class 0) count.
    c.estado = ComporDoberman::EDB_PERSIGUE;
    EXPECT_FALSE(c.Percibe());
    Ve(&enemigo, 30, 1);
    ASSERT_TRUE(c.Percibe());
    EXPECT_EQ(c.percepcion.clase, 0);
    EXPECT_EQ(c.enemigoVisto, 1);
    // While biting nothing counts, but the enemy is still known to be in sight.
    c.estado = ComporDoberman::EDB_MUERDE;
    EXPECT_FALSE(c.Percibe());
    EXPECT_EQ(c.enemigoVisto, 1);
}

TEST_F(Perro, UnEnemigoALaVistaLoLadraLoPersigueYLoMuerde) {
    c.Update();
    Ve(&enemigo, 300, 1);
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_PERSIGUE);
    EXPECT_EQ(g->objetivo, &enemigo);
    EXPECT_EQ(g->velocidad, 8.0f);
    // The bark is a noise the soldiers hear.
    ruidosMundo.Update();
    ASSERT_EQ(ruidosMundo.GetNumRuidos(), 1);
    EXPECT_EQ(ruidosMundo.GetRuido(0)->clase, 13);
    EXPECT_EQ(ruidosMundo.GetRuido(0)->radio, 800.0f);
    // Running with the enemy in sight: the enemy hears it is chased, the dog carries bit 39.
    g->dado = GestorMovimiento::EN_CURSO;
    c.Update();
    EXPECT_EQ(victima.eventos.back(), ComporDoberman::kEventoPerseguido);
    EXPECT_TRUE(Animal::TieneBitTipo(&perro, ComporDoberman::kBitPersiguiendo));
    // A new enemy while chasing changes nothing.
    Ve(&otro, 100, 1);
    c.Update();
    EXPECT_EQ(c.GetEnemigo(), &enemigo);
    vista.percibidos.pop_back();
    // Arrived: the bite, template 15 with 50 points, every tick of the attack within reach.
    g->dado = GestorMovimiento::HECHO;
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_MUERDE);
    EXPECT_EQ(rep->animacion, FindIdAnimacion("ATACAR_CENTRADO"));
    enemigo.pos[0] = 20;
    rep->estado = ReproductorAnim::TERMINADA;
    c.Update();
    ASSERT_EQ(victima.plantillas.size(), 1u);
    EXPECT_EQ(victima.plantillas[0], ComporDoberman::kPlantillaMordisco);
    EXPECT_EQ(GetFilaPlantillaOrden(15).cantidad, 50);
    // The enemy still in sight: back to the chase.
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_PERSIGUE);
}

TEST_F(Perro, FueraDeAlcanceNoMuerdeYSinEnemigoVaAlUltimoPunto) {
    c.Update();
    Ve(&enemigo, 300, 14);
    c.Update();
    g->dado = GestorMovimiento::HECHO;
    c.Update();
    ASSERT_EQ(c.GetEstado(), ComporDoberman::EDB_MUERDE);
    vista.percibidos.clear();
    rep->estado = ReproductorAnim::TERMINADA;
    c.Update();
    EXPECT_TRUE(victima.plantillas.empty());
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_VA_A_PUNTO);
    EXPECT_EQ(g->destino.x, 300.0f);
    // Arrived there it looks around: +120, +120, -135, +135 degrees, then back on guard.
    g->dado = GestorMovimiento::HECHO;
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_MIRA_ALREDEDOR);
    for (int i = 0; i < 5; i++) c.Update();
    EXPECT_EQ(g->angulos.size(), 5u);
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_GUARDIA);
}

TEST_F(Perro, UnaOrdenQueFallaAlMomentoLoDejaLadrandoYEnElEstadoDoceReaccionaOtraVez) {
    g->falla = 1;
    Ve(&enemigo, 300, 1);
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_LADRA);
    EXPECT_EQ(c.contador, 10);
    g->falla = 0;
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_PERSIGUE);
}

TEST_F(Perro, UnRuidoEnOtroEscenarioLoDevuelveALaGuardia) {
    c.Update();
    Oye(3, otroEscenario);
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_GUARDIA);
    EXPECT_EQ(g->reanudaciones, 2);
    // In its own scenario it turns, waits 50 ticks and goes back on guard.
    Oye(3, suelo);
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_GIRA_Y_ESPERA);
    EXPECT_EQ(g->ordenes.back(), GestorPerro::ORDEN_GIRAR_HACIA);
}

TEST_F(Perro, LaComidaNarcotizadaLoDejaTumbadoYLaNormalLoDevuelveALaGuardia) {
    for (bool narcotizada : {true, false}) {
        SCOPED_TRACE(narcotizada);
        DatosEspecificos datos;
        datos.palabras[0] = 1, datos.palabras[1] = 1;
        comida.datosTipo = &datos;
        comida.tipo = narcotizada ? TPB_COMIDA_PERRO_NARCOTIZADA : TPB_COMIDA_PERRO;
        c.estado = ComporDoberman::EDB_GUARDIA;
        c.ticksComiendo = 3;
        c.ticksNarcotizado = 5;
        vista.SetActiva(true);
        vista.percibidos.clear();
        Ve(&comida, 60, 23);
        g->dado = GestorMovimiento::EN_CURSO;
        c.Update();
        ASSERT_EQ(c.GetEstado(), ComporDoberman::EDB_VA_A_COMIDA);
        g->dado = GestorMovimiento::HECHO;
        c.Update();
        ASSERT_EQ(c.GetEstado(), ComporDoberman::EDB_COME);
        EXPECT_EQ(victimaComida.eventos.back(), ComporDoberman::kEventoComido);
        for (int i = 0; i < 4; i++) c.Update();
        if (narcotizada) {
            EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_NARCOTIZADO);
            EXPECT_FALSE(vista.IsActiva());
            // Once the animation ends it lies down and stays down, whatever it perceives.
            rep->estado = ReproductorAnim::TERMINADA;
            for (int i = 0; i < 20; i++) c.Update();
            Oye(4, suelo);
            c.Update();
            EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_NARCOTIZADO);
            EXPECT_EQ(g->posturas.back(), 5);
            EXPECT_EQ(m->narcotizado, 1);
        } else {
            EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_GUARDIA);
        }
        comida.datosTipo = nullptr;
    }
}

// Food draws the dog while it has bites and has not rotted: food that never rots (-1) too; used up
// (0 bites) or rotten (0 rot ticks) it does not.
TEST_F(Perro, LaComidaQueNoSePudreLoAtraeYLaAgotadaOPodridaNo) {
    struct Caso {
        int32_t bocados, pudrirse;
        bool atrae;
    };
    for (const Caso& k :
         {Caso{1, -1, true}, Caso{-1, -1, true}, Caso{2, 40, true}, Caso{0, -1, false}, Caso{1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << k.bocados << " " << k.pudrirse);
        DatosEspecificos datos;
        datos.palabras[0] = k.bocados, datos.palabras[1] = k.pudrirse;
        comida.datosTipo = &datos;
        // Each case a dog on guard that has not gone for this food yet.
        c.estado = ComporDoberman::EDB_GUARDIA;
        RefSegura::Reset(&c.comida);
        vista.percibidos.clear();
        Ve(&comida, 60, 23);
        g->dado = GestorMovimiento::EN_CURSO;
        c.Update();
        EXPECT_EQ(c.GetEstado() == ComporDoberman::EDB_VA_A_COMIDA, k.atrae);
        comida.datosTipo = nullptr;
    }
}

// Food it fails to reach is left alone from then on: it does not draw it back every tick.
TEST_F(Perro, LaComidaInalcanzableSeDejaEnPaz) {
    DatosEspecificos datos;
    datos.palabras[0] = 1, datos.palabras[1] = -1;
    comida.datosTipo = &datos;
    c.estado = ComporDoberman::EDB_GUARDIA;
    Ve(&comida, 60, 23);
    g->dado = GestorMovimiento::EN_CURSO;
    c.Update();
    ASSERT_EQ(c.GetEstado(), ComporDoberman::EDB_VA_A_COMIDA);
    g->dado = GestorMovimiento::FALLIDO;
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_GUARDIA);
    g->dado = GestorMovimiento::EN_CURSO;
    for (int i = 0; i < 5; i++) {
        c.Update();
        EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_GUARDIA);
    }
    // It stays so in a loaded game: the food is kept in the saved block.
    EXPECT_EQ(c.GetComida(), &comida);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    ComporDoberman copia;
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.GetComida(), &comida);
    comida.datosTipo = nullptr;
}

TEST_F(Perro, ImpactosDerribanOMatan) {
    c.Update();
    PlantillaOrden p;
    p.Set(6);
    MensajeImpacto i;
    i.tirador = &enemigo;
    i.plantilla = &p;
    i.pos[0] = 77;
    i.poligono = suelo;
    m->informe = Muerte::kGolpeado;
    c.Mensaje(5, reinterpret_cast<intptr_t>(&i));
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_DERRIBADO);
    EXPECT_EQ(c.plantillaImpacto.datos.tipo, 6);
    // On its feet again it runs to where the attacker stood.
    m->estado = Muerte::kSinNovedad;
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_VA_A_PUNTO);
    EXPECT_EQ(g->destino.x, 77.0f);
    m->mata = true;
    m->informe = Muerte::kSinNovedad;
    c.Mensaje(5, reinterpret_cast<intptr_t>(&i));
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_MUERTO);
    // Dead, a vehicle's warning is ignored.
    perro.flagsEstado |= 0x1;
    const float punto[3] = {5, 0, 0};
    c.Mensaje(ComporDoberman::kMensajeApartarse, reinterpret_cast<intptr_t>(punto));
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_MUERTO);
}

TEST_F(Perro, SeApartaDeUnVehiculoYSoloDiceDondeApuntaEnCuatroEstados) {
    c.Update();
    const float punto[3] = {5, 0, 0};
    c.Mensaje(ComporDoberman::kMensajeApartarse, reinterpret_cast<intptr_t>(punto));
    EXPECT_EQ(c.GetEstado(), ComporDoberman::EDB_APARTANDOSE);
    EXPECT_EQ(g->flagsOrden, 75);
    EXPECT_EQ(g->destino.poligono, suelo);
    c.posObjetivo.x = 42;
    for (int32_t e = 0; e < ComporDoberman::NUM_ESTADOS_DOBERMAN; e++) {
        SCOPED_TRACE(e);
        c.estado = e;
        PosMundo r;
        r.x = -1;
        c.Mensaje(ComporDoberman::kMensajeDondeApunta, reinterpret_cast<intptr_t>(&r));
        const bool apunta = e == 2 || e == 3 || e == 12 || e == 14;
        EXPECT_EQ(r.x, apunta ? 42.0f : -1.0f);
    }
}

TEST_F(Perro, ElBloqueGuardadoVuelveIgualYElDanadoSeRechaza) {
    Ve(&enemigo, 300, 1);
    c.Update();
    c.Update();
    ASSERT_EQ(c.GetEstado(), ComporDoberman::EDB_PERSIGUE);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    ComporDoberman copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.GetBicho(), &perro);
    EXPECT_EQ(copia.GetEstado(), ComporDoberman::EDB_PERSIGUE);
    EXPECT_EQ(copia.GetEnemigo(), &enemigo);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // A state out of range, and every cut of the block, fail the load and free the parts.
    c.estado = 17;
    StreamGrabacionEscritura w3(64, 64);
    ASSERT_EQ(c.Serializa(1, &w3), 0);
    {
        ComporDoberman x;
        auto rr = Lector(BytesEscritos(w3));
        EXPECT_EQ(x.Serializa(0, rr.get()), 1);
        EXPECT_FALSE(x.gestorMovimiento);
    }
    for (size_t largo = 0; largo < bytes.size(); largo += 7) {
        ComporDoberman x;
        auto rr = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << largo;
        EXPECT_FALSE(x.gestorMovimiento);
    }
}

namespace {

// The bridge mission's world as it is read: its guard dog and the commando.
class PerroPuente : public MundoPuerto {
protected:
    PerroPuente() { dirMision = "MUELLE"; }
};

} // namespace

// The commando stands 60 ahead of the dog: the dog's vision holds him only by the bits 1 or 14 of
// his kind mask, which the player unit marks, and the dog takes him for an enemy; other kinds it
// does not see.
TEST_F(PerroPuente, VeAlComandoPorSuMascaraDeTipos) {
    Bicho* perro = mundo.FindBicho("PERRO1");
    Bicho* comando = mundo.FindBicho("COMANDO");
    ASSERT_TRUE(perro && comando && perro->vista);
    auto* c = dynamic_cast<ComporDoberman*>(perro->GetComportamiento());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(comando->GetBitsTipo() & 0x2) << "the player unit marks the commando detectable";
    Bicho::PosAngulo p;
    perro->GetPosAngulo(p);
    p.pos[0] += 60;
    comando->SetPosAngulo(p);
    ASSERT_NE(comando->poligono, nullptr);

    struct Caso {
        uint64_t mascara;
        bool enemigo;
    } casos[] = {{0, false}, {uint64_t(1) << 40, false}, {uint64_t(1) << 14, true}, {0x2, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.mascara);
        comando->SetBitsTipo(k.mascara);
        for (int i = 0; i < 4; ++i) {
            // The world tick's masks and grids, then the dog's vision.
            mundo.gestoresMapa->mascaras->Update(mundo.categorias[2].miembros);
            mundo.RellenaRejillasBichos();
            perro->vista->Update();
        }
        // The dog's vision looks only for the kinds it reacts to.
        bool enLista = false;
        for (const EntradaPercibida& e : perro->vista->percibidos) enLista = enLista || e.GetBicho() == comando;
        EXPECT_EQ(enLista, k.enemigo);
        c->Percibe();
        EXPECT_EQ(c->percepcion.bicho == comando, k.enemigo);
        if (k.enemigo) {
            EXPECT_EQ(c->percepcion.clase, 0);
        }
    }
}
