// The gun emplacement's animation manager: keys, the shot's impact point, the shell's flight and
// blast, the anti-aircraft flashes, bursts, the unsynchronised shot, the gunner's place, the
// destruction and the saved form.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "ConstructorDatos/EscritorGrl.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/GestorAnimCanionEstatico.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using GACE = GestorAnimCanionEstatico;

// Shows where the model was fixed.
class AnimadorPosCE : public Animador {
public:
    using Animador::posGrafico;
    using Animador::posGraficoFijada;
};

class AnimCanionEstatico : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorSndFis = &snd;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&canion, &artillero});
        ASSERT_EQ(InstalaSectoresPrueba(tabla, {{2, 0, 8}}), 0);
        suelo = tabla.GetSector(0)->GetPoligono(0);
        mundo.tablaSectores = &tabla;
        canion.animador = &animador;
        canion.habitaculo = &hab;
        canion.poligono = suelo;
        hab.cargado = 1;
        hab.dueno = &canion;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        hab.plazas[0].posDentro[0] = -5;
        hab.plazas[0].posFuera[0] = -8;
        hab.plazas[0].posFuera[2] = 2;
    }
    void TearDown() override {
        // The effects hold the scene and the images: they go first.
        mundo.BorraEfectos();
        mundo.BorraExplosiones();
        SetLibreriaEfectos(nullptr);
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        canion.animador = nullptr;
        canion.habitaculo = nullptr;
        canion.poligono = nullptr;
        for (auto& p : hab.plazas) p.ocupante = nullptr;
        hab.ocupantes.clear();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        EntornoSndFis::TearDown();
    }
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        documentos.push_back(doc);
        return doc->GetRaiz();
    }
    void Crea(GACE& g, const std::string& claves = ".EXPL_VEL_BALA 3 .HACER_EXPLOSION 1 .ELEVAR_POS_ORD 0") {
        ASSERT_EQ(g.Init(Nodo(claves)), 0);
        ASSERT_EQ(g.SetBicho(&canion), 0);
        g.SetControlGiro(&torreta);
    }
    void Sienta() {
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &artillero, o->numPlaza = 0, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = hab.plazas[0].conduciendo = 1;
        hab.plazas[0].ocupante = o.get();
        hab.ocupantes.push_back(std::move(o));
    }
    // A scene and the effect images for the muzzle flashes.
    void Escena() {
        FicheroMemoria fx(GrlEfectosDemo());
        ASSERT_EQ(libreria.CargaDeStream(&fx), 0);
        SetLibreriaEfectos(&libreria);
        canion.escenario = 0;
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
        ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
        escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
        mundo.gestorEscenarios = &escenarios;
    }
    static void Ticks(GACE& g, int n) {
        for (int i = 0; i < n; i++) g.Update();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    TablaSectores tabla;
    PoligonoSuelo* suelo = nullptr;
    Bicho canion{"CANION1"};
    Bicho artillero{"SOLDADO1"};
    AnimadorPosCE animador;
    Habitaculo hab;
    ControlGiro torreta;
    GestorEscenarios escenarios;
    GELibreriaGrafica libreria;
};

std::unique_ptr<StreamGrabacionLectura> LeeCanionEstatico(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

} // namespace

TEST_F(AnimCanionEstatico, InitLeeLasClavesYSusDefectos) {
    GACE g;
    ASSERT_EQ(g.Init(nullptr), 0);
    EXPECT_EQ(g.cargado, 1);
    EXPECT_EQ(g.ticksEntreBalas, 5);
    EXPECT_EQ(g.elevarPosicion, 1);
    EXPECT_EQ(g.secExplotando, -1);
    EXPECT_EQ(g.impactoHecho, 1);
    ASSERT_EQ(g.Init(Nodo(".EXPL_VEL_BALA 12.5 .RAFAGA_AMETRALLADORA_VEL_GIRO 90 "
                          ".RAFAGA_AMETRALLADORA_NUM_TICKS_ENTRE_BALAS 0 .ELEVAR_POS_ORD 0 .SEC_EXPLOTANDO QUIETO "
                          ".FRAME_INICIO 7 .ANI_EXPLOTANDO ROTO.ANI .CAMBIAR_ANI 1")),
              0);
    EXPECT_FLOAT_EQ(g.explVelBala, 12.5f);
    EXPECT_EQ(g.velGiroRafaga, 0x40000000u);
    EXPECT_EQ(g.ticksEntreBalas, 0);
    EXPECT_EQ(g.elevarPosicion, 0);
    EXPECT_GE(g.secExplotando, 0);
    EXPECT_EQ(g.frameInicio, 7);
    EXPECT_STREQ(g.aniExplotando, "ROTO.ANI");

    // Raised 30 above the emplacement unless told otherwise; no animator, not taken.
    GACE elevado;
    ASSERT_EQ(elevado.Init(nullptr), 0);
    canion.pos[2] = 4;
    ASSERT_EQ(elevado.SetBicho(&canion), 0);
    EXPECT_EQ(elevado.canion, &canion);
    EXPECT_EQ(animador.posGraficoFijada, 1);
    EXPECT_FLOAT_EQ(animador.posGrafico[2], 34.0f);
    Bicho sinAnimador{"X"};
    GACE f;
    ASSERT_EQ(f.Init(nullptr), 0);
    EXPECT_EQ(f.SetBicho(&sinAnimador), 0);
    EXPECT_EQ(f.canion, nullptr);
}

// The impact point is the target pulled half a unit back toward the gun, on the floor under it; a
// pulled-back point on no floor, or no polygon at all, cancels the shot at once.
TEST_F(AnimCanionEstatico, ElPuntoDeImpactoSinSueloCancelaElDisparo) {
    GACE g;
    Crea(g);
    const float cerca[3] = {6, 0, 9};
    g.Dispara(cerca, suelo, GACE::LIGERO);
    EXPECT_EQ(g.estadoDisparo, 1);
    EXPECT_FLOAT_EQ(g.puntoImpacto[0], 5.5f);
    EXPECT_FLOAT_EQ(g.puntoImpacto[2], suelo->GetAlturaEn(5.5f, 0));
    EXPECT_EQ(g.poligonoImpacto, suelo);
    const struct {
        float x;
        bool conPoligono;
    } casos[] = {{60, true}, {6, false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.x);
        GACE h;
        Crea(h);
        const float p[3] = {k.x, 0, 0};
        h.Dispara(p, k.conPoligono ? suelo : nullptr, GACE::PESADO);
        EXPECT_EQ(h.estadoDisparo, 0);
        EXPECT_EQ(h.poligonoImpacto, nullptr);
    }
}

// Without a gunner the shell leaves on the first tick and flies distance / speed + 0.5 ticks; it
// lands with a blast and the shot is over only then. A shell gun without speed lands at once.
TEST_F(AnimCanionEstatico, ElProyectilVuelaYExplotaAlLlegar) {
    const struct {
        const char* claves;
        int32_t vuelo;
    } casos[] = {{".EXPL_VEL_BALA 3 .ELEVAR_POS_ORD 0", 3}, {".ELEVAR_POS_ORD 0", 0}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.claves);
        GACE g;
        Crea(g, k.claves);
        const int32_t antes = mundo.explosiones.GetNumElementos();
        const float p[3] = {8.5f, 0, 0};
        g.Dispara(p, suelo, GACE::LIGERO);
        ASSERT_EQ(g.estadoDisparo, 1);
        EXPECT_EQ(g.desincronizado, 1);
        Ticks(g, 1);
        ASSERT_EQ(g.estadoDisparo, 2);
        EXPECT_EQ(g.ticksVuelo, k.vuelo);
        EXPECT_FALSE(g.IsImpactoHecho());
        for (int32_t t = 0; t < k.vuelo; t++) {
            Ticks(g, 1);
            EXPECT_EQ(g.estadoDisparo, 2) << t;
            EXPECT_EQ(mundo.explosiones.GetNumElementos(), antes);
        }
        Ticks(g, 1);
        EXPECT_TRUE(g.IsImpactoHecho());
        EXPECT_EQ(mundo.explosiones.GetNumElementos(), antes + 1);
        Ticks(g, 1);
        EXPECT_EQ(g.estadoDisparo, 0);
        EXPECT_TRUE(g.IsListo());
    }
}

// The anti-aircraft gun shows three muzzle flashes and no blast, and its impact always counts as
// done; the light cannon shows one flash.
TEST_F(AnimCanionEstatico, AntiaereoTresFogonazosYNingunaExplosion) {
    Escena();
    const struct {
        int32_t tipo;
        int32_t fogonazos, explosiones;
    } casos[] = {{GACE::ANTIAEREO, 3, 0}, {GACE::LIGERO, 1, 1}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tipo);
        GACE g;
        Crea(g);
        const int32_t efectos = mundo.efectos.GetNumElementos(), explosiones = mundo.explosiones.GetNumElementos();
        const float p[3] = {7, 0, 0};
        g.Dispara(p, suelo, k.tipo);
        Ticks(g, 1);
        EXPECT_EQ(g.IsImpactoHecho(), k.tipo == GACE::ANTIAEREO);
        EXPECT_EQ(mundo.efectos.GetNumElementos() - efectos, k.fogonazos);
        Ticks(g, 10);
        EXPECT_EQ(g.estadoDisparo, 0);
        EXPECT_TRUE(g.IsImpactoHecho());
        EXPECT_EQ(mundo.explosiones.GetNumElementos() - explosiones, k.explosiones);
    }
}

// A farther burst sweeps a narrower arc with a shorter bullet interval; the counter starts high so
// the first bullet is tried on the first sweep tick. A burst at the gun itself fires nothing.
TEST_F(AnimCanionEstatico, RafagaMasLejanaArcoMasEstrechoYBalasMasSeguidas) {
    const std::string claves = ".ELEVAR_POS_ORD 0 .RAFAGA_AMETRALLADORA_LONG_ARCO_DISPARO 4 "
                               ".RAFAGA_AMETRALLADORA_VEL_GIRO 1 .RAFAGA_AMETRALLADORA_NUM_TICKS_ENTRE_BALAS 3";
    uint32_t arcos[2] = {};
    int32_t intervalos[2] = {};
    const float distancias[2] = {4, 8};
    for (int i = 0; i < 2; i++) {
        GACE g;
        Crea(g, claves);
        const float p[3] = {distancias[i] + 0.5f, 0, 0};
        g.Dispara(p, suelo, GACE::METRALLETA);
        ASSERT_EQ(g.estadoDisparo, 1);
        // This test's animator plays nothing: the burst starts without waiting for the gun.
        g.animCanion = -1;
        Ticks(g, 1);
        ASSERT_EQ(g.estadoDisparo, 2);
        arcos[i] = g.arco, intervalos[i] = g.intervaloBalas;
        const double dist = distancias[i];
        EXPECT_NEAR(double(g.arco), 2 * std::atan(4 / (2 * dist)) * 683565256.5544953, 2.0);
        EXPECT_EQ(g.intervaloBalas, int32_t(3 * (266 / dist)));
        EXPECT_EQ(g.contadorBalas, 1000);
        // The sweep starts half the arc to one side.
        EXPECT_NEAR(std::atan2(g.vectorInicio[1], g.vectorInicio[0]), std::atan(4 / (2 * dist)), 1e-4);
        Ticks(g, 1);
        EXPECT_EQ(g.barrido, g.velGiroRafaga);
        // The stand-in bullets refuse to start: the counter is left for the next tick.
        EXPECT_EQ(g.contadorBalas, 1000);
        Ticks(g, 200);
        EXPECT_EQ(g.estadoDisparo, 0);
    }
    EXPECT_LT(arcos[1], arcos[0]);
    EXPECT_LT(intervalos[1], intervalos[0]);

    GACE g;
    Crea(g, claves);
    canion.pos[0] = 3;
    const float p[3] = {3.5f, 0, 0};
    g.Dispara(p, suelo, GACE::METRALLETA);
    g.animCanion = -1;
    Ticks(g, 1);
    EXPECT_EQ(g.arco, 0u);
    EXPECT_EQ(g.intervaloBalas, 0);
    Ticks(g, 1);
    EXPECT_EQ(g.estadoDisparo, 0);
    canion.pos[0] = 0;
}

// A sweep speed of 0 would never end the burst: it ends at once instead.
TEST_F(AnimCanionEstatico, RafagaSinVelocidadAcabaEnSeguida) {
    GACE g;
    Crea(g, ".ELEVAR_POS_ORD 0 .RAFAGA_AMETRALLADORA_LONG_ARCO_DISPARO 4");
    const float p[3] = {6, 0, 0};
    g.Dispara(p, suelo, GACE::METRALLETA);
    g.animCanion = -1;
    Ticks(g, 2);
    EXPECT_EQ(g.estadoDisparo, 0);
}

// A cannon fired once without its gunner stays unsynchronised, gunner or not, until Reset.
TEST_F(AnimCanionEstatico, SinArtilleroQuedaDesincronizadoHastaReset) {
    GACE g;
    Crea(g);
    const float p[3] = {7, 0, 0};
    g.Dispara(p, suelo, GACE::LIGERO);
    EXPECT_EQ(g.desincronizado, 1);
    EXPECT_EQ(g.framesArtillero2, 1);
    Ticks(g, 10);
    ASSERT_EQ(g.estadoDisparo, 0);
    Sienta();
    g.Dispara(p, suelo, GACE::LIGERO);
    EXPECT_EQ(g.desincronizado, 1);
    // The shell leaves at once all the same.
    Ticks(g, 1);
    EXPECT_EQ(g.estadoDisparo, 2);
    g.Reset();
    EXPECT_EQ(g.desincronizado, 0);
    EXPECT_EQ(g.estadoDisparo, 0);
    EXPECT_TRUE(g.IsImpactoHecho());
}

// The gunner goes out to the gun at its outside place (marked) and back to its seat inside.
TEST_F(AnimCanionEstatico, ArtilleroSaleAlCanionYVuelveDentro) {
    GACE g;
    Crea(g);
    Sienta();
    artillero.SetVisible(false);
    g.PonArtillero(hab.ocupantes[0].get());
    EXPECT_EQ(hab.plazas[0].marca, 1);
    EXPECT_EQ(artillero.visible, 1);
    EXPECT_FLOAT_EQ(artillero.pos[0], -8.0f);
    EXPECT_FLOAT_EQ(artillero.pos[2], suelo->GetAlturaEn(-8, 0) + 2);
    EXPECT_EQ(artillero.poligono, suelo);
    // The update keeps it there as the gun turns.
    canion.angulo = 0x40000000u;
    Ticks(g, 1);
    EXPECT_NEAR(artillero.pos[0], 0.0, 1e-4);
    EXPECT_NEAR(artillero.pos[1], -8.0, 1e-4);
    EXPECT_EQ(artillero.angulo, 0x40000000u);
    g.QuitaArtillero(&artillero, 0, false);
    EXPECT_EQ(hab.plazas[0].marca, 0);
    EXPECT_EQ(artillero.visible, 0);
    EXPECT_NEAR(artillero.pos[1], -5.0, 1e-4);
    EXPECT_EQ(artillero.poligono, nullptr);
    // A place number outside the compartment is ignored.
    g.QuitaArtillero(&artillero, 3, false);
    g.QuitaArtillero(&artillero, -1, false);
}

// The destruction waits FRAME_INICIO ticks, then ends; a second Explota while it runs does nothing.
TEST_F(AnimCanionEstatico, ExplotaUnaVezYAcabaTrasFrameInicio) {
    GACE g;
    Crea(g, ".ELEVAR_POS_ORD 0 .FRAME_INICIO 3");
    const int32_t efectos = mundo.efectos.GetNumElementos();
    g.Explota();
    EXPECT_EQ(g.explotando, 1);
    EXPECT_FALSE(g.IsListo());
    EXPECT_FLOAT_EQ(animador.posGrafico[2], canion.pos[2] - 1.0f);
    Ticks(g, 2);
    g.Explota();
    EXPECT_EQ(g.ticksExplosion, 2);
    Ticks(g, 2);
    EXPECT_EQ(g.explotando, 1);
    Ticks(g, 1);
    EXPECT_EQ(g.explotando, 0);
    EXPECT_TRUE(g.IsListo());
    EXPECT_GE(mundo.efectos.GetNumElementos(), efectos);
}

// Saved, loaded and saved again it gives the same bytes; a bad tag, kind or animation id fails the
// load; an unterminated explosion set name is cut.
TEST_F(AnimCanionEstatico, GuardaCargaYGuardaLosMismosBytes) {
    GACE g;
    Crea(g, ".EXPL_VEL_BALA 3 .ELEVAR_POS_ORD 0 .RAFAGA_AMETRALLADORA_LONG_ARCO_DISPARO 4 .ANI_EXPLOTANDO ROTO.ANI");
    const float p[3] = {7, 0, 0};
    g.Dispara(p, suelo, GACE::PESADO);
    Ticks(g, 2);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(g.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    // Loaded byte, tag, reference, the three blocks around the polygon reference, tag.
    GACE otro;
    otro.SetControlGiro(&torreta);
    ASSERT_EQ(otro.Serializa(0, LeeCanionEstatico(a).get()), 0);
    EXPECT_EQ(otro.canion, &canion);
    EXPECT_EQ(otro.control, &torreta);
    EXPECT_EQ(otro.poligonoImpacto, suelo);
    EXPECT_EQ(otro.estadoDisparo, g.estadoDisparo);
    EXPECT_EQ(otro.ticksVuelo, g.ticksVuelo);
    EXPECT_STREQ(otro.aniExplotando, "ROTO.ANI");
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);

    // Offsets from the end: tag (4), 119-byte block, 65-byte block.
    const size_t fin3 = a.size() - 4, ini3 = fin3 - GACE::kBloque3, ini2 = ini3 - GACE::kBloque2;
    const struct {
        const char* caso;
        size_t pos;
        uint8_t valor;
        int esperado;
    } casos[] = {
        {"closing tag", a.size() - 1, 'X', 1},
        {"kind", ini2 + 20, 9, 1},
        {"gun animation", ini2 + 19, 0x7f, 1},
        {"name without terminator", ini3 + 99, 'Z', 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        std::vector<uint8_t> malo = a;
        for (size_t i = ini3; k.pos == ini3 + 99 && i < ini3 + 100; i++) malo[i] = 'Z';
        malo[k.pos] = k.valor;
        GACE roto;
        EXPECT_EQ(roto.Serializa(0, LeeCanionEstatico(malo).get()), k.esperado);
        if (k.esperado == 0) {
            EXPECT_EQ(std::string(roto.aniExplotando), std::string(99, 'Z'));
        } else {
            EXPECT_EQ(roto.cargado, 0);
        }
    }
}
