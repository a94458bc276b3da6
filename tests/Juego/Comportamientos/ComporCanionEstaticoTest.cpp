// The fixed gun behaviour: its kinds, the turn orders with and without an angular limit, the shot
// from the order to the gunner's interaction and back to idle, the destroyed gun's event code and
// the saved block.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporCanionEstatico.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using CCE = ComporCanionEstatico;

uint32_t GradosCE(double g) { return uint32_t(int64_t(g * 4294967296.0 / 360.0)); }

// Counts the gunner's animation requests.
class AnimadorCuentaCE : public Animador {
public:
    void SetAnimAvance(int32_t a) override { avances.push_back(a); }
    void QuitaAnimacion() override { reinicios++; }
    void SetAnimacion(int32_t idAnim, float, float) override { animaciones.push_back(idAnim); }
    std::vector<int32_t> avances, animaciones;
    int reinicios = 0;
};

class CanionesEstaticos : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorRuidos = &ruidos;
        mundo.gestorSndFis = &snd;
        ruidos.Init();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&canion, &artillero});
        ASSERT_EQ(InstalaSectoresPrueba(tabla, {{2, 0, 8}}), 0);
        suelo = tabla.GetSector(0)->GetPoligono(0);
        canion.animador = &animador;
        canion.habitaculo = &hab;
        canion.poligono = suelo;
        artillero.animador = &animArtillero;
        hab.cargado = 1;
        hab.dueno = &canion;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        artillero.bandoOriginal = artillero.bando = BANDO_ALEMAN;
    }
    void TearDown() override {
        artillero.compor = nullptr;
        c.reset();
        canion.animador = nullptr;
        canion.habitaculo = nullptr;
        canion.poligono = nullptr;
        artillero.animador = nullptr;
        for (auto& p : hab.plazas) p.ocupante = nullptr;
        hab.ocupantes.clear();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        ruidos.QuitaTodos();
        EntornoSndFis::TearDown();
    }
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        documentos.push_back(doc);
        return doc->GetRaiz();
    }
    const NodoMsb* Descripcion(const std::string& extra) {
        return Nodo(".TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 0 ] .GIROVEL 10 .GIROACEL 10 "
                    ".GESTOR_ESTADOS [ .TIPO CANION_ESTATICO .FLI_LOGICO VVEH .FLI_ST_EXTRA_GIRATORRETA TORR "
                    ".FLI_ST_EXTRA_INCLINACANION MEC1 ] .GESTOR_ANIMACIONES [ .EXPL_VEL_BALA 3 .ELEVAR_POS_ORD 0 ] "
                    ".GESTOR_PASAJEROS [ .TIPO CANION_ESTATICO ] .TICKS_NUEVO_DISPARO 20 " +
                    extra);
    }
    void Crea(const std::string& extra = ".TIPO_EXACTO CANION_LIGERO") {
        c = std::make_unique<CCE>();
        ASSERT_EQ(c->Init(const_cast<NodoMsb*>(Descripcion(extra))), 0);
        ASSERT_EQ(c->SetBicho(&canion), 0);
        canion.compor = c.get();
    }
    void Sienta() {
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &artillero, o->numPlaza = 0, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = hab.plazas[0].conduciendo = 1;
        hab.plazas[0].ocupante = o.get();
        hab.ocupantes.push_back(std::move(o));
    }
    void Ticks(int n) {
        for (int i = 0; i < n; i++) c->Update();
    }
    void Encara(double grados) {
        const uint32_t a = GradosCE(grados);
        c->Mensaje(CCE::EV_ENCARA, reinterpret_cast<intptr_t>(&a));
    }
    void DisparaA(float x, float y) {
        const float p[3] = {x, y, 0};
        c->Mensaje(CCE::EV_DISPARA_A, reinterpret_cast<intptr_t>(p));
    }
    double Angulo() const { return double(c->torreta.GetAngulo()) * 360.0 / 4294967296.0; }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    TablaSectores tabla;
    PoligonoSuelo* suelo = nullptr;
    Bicho canion{"CANION1"};
    Bicho artillero{"SOLDADO1"};
    Animador animador;
    AnimadorCuentaCE animArtillero;
    Habitaculo hab;
    std::unique_ptr<CCE> c;
};

std::unique_ptr<StreamGrabacionLectura> LeeCanionCE(const std::vector<uint8_t>& datos) {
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

TEST_F(CanionesEstaticos, TipoExactoSinDistinguirMayusculas) {
    const struct {
        const char* texto;
        int32_t tipo, subtipo;
    } casos[] = {{"CANION_PESADO", 0, 8},
                 {"canion_ligero", 1, 9},
                 {"Canion_Metralleta", 2, 11},
                 {"CANION_ANTIAEREO", 3, 10},
                 {"CANION_ANTIAEREO_SUBMARINO", 4, 15},
                 {"CANION_DE_AGUA", 0, 0}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        Crea(std::string(".TIPO_EXACTO ") + k.texto);
        EXPECT_EQ(c->tipoCanion, k.tipo);
        EXPECT_EQ(c->datos.GetTipo(), k.subtipo);
        EXPECT_EQ(canion.tipo, TPB_VEHICULO);
        EXPECT_EQ(c->gestor->control, &c->torreta);
        c.reset();
    }
    // The animation, passenger and engine sections are required.
    CCE sin;
    EXPECT_EQ(sin.Init(const_cast<NodoMsb*>(Nodo(".TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ ]"))), 1);
}

// Without a gunner message 24 is ignored; message 25 still turns the gun (and the entity with it),
// with no gunner animation.
TEST_F(CanionesEstaticos, SinArtilleroSoloGiraPorRumbo) {
    Crea();
    DisparaA(5, 5);
    EXPECT_EQ(c->modo, CCE::MODO_QUIETO);
    EXPECT_EQ(c->torreta.GetModo(), ControlGiro::PARADO);
    Encara(90);
    EXPECT_EQ(c->soloGiro, 1);
    Ticks(40);
    EXPECT_NEAR(Angulo(), 90.0, 1.5);
    EXPECT_EQ(canion.angulo, c->torreta.GetAngulo());
    EXPECT_EQ(c->soloGiro, 0);
    EXPECT_TRUE(animArtillero.avances.empty());
}

// With a limit the short way across the forbidden arc is turned the other way round, and a heading
// outside the allowed arc becomes the nearer limit (the right one on a tie); a wide allowed arc is
// kept as its forbidden complement.
TEST_F(CanionesEstaticos, LimiteAngularGiraPorElOtroLadoYAcotaElRumbo) {
    Crea(".TIPO_EXACTO CANION_LIGERO .LIMITE_ANGULAR 1 .LIMITE_DERECHO 0 .LIMITE_IZQUIERDO 90");
    ASSERT_TRUE(c->datos.zona.IsActiva());
    ASSERT_FALSE(c->datos.zona.IsInvertida());
    const struct {
        double actual, rumbo;
        int32_t sentido;
    } giros[] = {{10, 80, 1}, {80, 10, 1}, {90, 350, 0}, {45, 300, 1}};
    for (const auto& k : giros) {
        SCOPED_TRACE(k.rumbo);
        c->torreta.angulo = GradosCE(k.actual);
        EXPECT_EQ(c->SentidoGiro(GradosCE(k.rumbo)), k.sentido);
    }
    const struct { double rumbo, esperado; } limites[] = {{45, 45}, {100, 90}, {350, 0}, {225, 0}, {200, 90}};
    for (const auto& k : limites) {
        SCOPED_TRACE(k.rumbo);
        EXPECT_EQ(c->LimitaRumbo(GradosCE(k.rumbo)), GradosCE(k.esperado));
    }

    // Allowed from 300 round to 200: the short way from 190 to 310 crosses the forbidden 200..300.
    c.reset();
    Crea(".TIPO_EXACTO CANION_LIGERO .LIMITE_ANGULAR 1 .LIMITE_DERECHO 300 .LIMITE_IZQUIERDO 200");
    ASSERT_TRUE(c->datos.zona.IsInvertida());
    c->torreta.angulo = GradosCE(190);
    EXPECT_EQ(c->SentidoGiro(GradosCE(310)), 0);
    EXPECT_EQ(c->SentidoGiro(GradosCE(100)), 1);
    const struct { double rumbo, esperado; } inverso[] = {{100, 100}, {330, 330}, {240, 200}, {270, 300}, {250, 200}};
    for (const auto& k : inverso) {
        SCOPED_TRACE(k.rumbo);
        EXPECT_EQ(c->LimitaRumbo(GradosCE(k.rumbo)), GradosCE(k.esperado));
    }
    // Told to face 310 from 190 it goes round through 100.
    Encara(310);
    Ticks(3);
    EXPECT_LT(Angulo(), 190.0);
    Ticks(60);
    EXPECT_NEAR(Angulo(), 310.0, 1.5);
}

// The limits come back with the saved block: both the plain and the reversed zone keep their
// turn directions and their clipped headings, and a bad zone byte fails the load.
TEST_F(CanionesEstaticos, LosLimitesAngularesVuelvenConLaPartida) {
    for (const char* limites :
         {".LIMITE_DERECHO 0 .LIMITE_IZQUIERDO 90", ".LIMITE_DERECHO 300 .LIMITE_IZQUIERDO 200"}) {
        SCOPED_TRACE(limites);
        c.reset();
        Crea(std::string(".TIPO_EXACTO CANION_LIGERO .LIMITE_ANGULAR 1 ") + limites);
        c->torreta.angulo = GradosCE(190);
        StreamGrabacionEscritura w(64, 64);
        ASSERT_EQ(c->Serializa(1, &w), 0);
        const std::vector<uint8_t> a = BytesEscritos(w);
        CCE otro;
        ASSERT_EQ(otro.Serializa(0, LeeCanionCE(a).get()), 0);
        EXPECT_EQ(otro.datos.zona.IsActiva(), c->datos.zona.IsActiva());
        EXPECT_EQ(otro.datos.zona.IsInvertida(), c->datos.zona.IsInvertida());
        for (double rumbo : {45.0, 100.0, 240.0, 270.0, 310.0, 350.0}) {
            SCOPED_TRACE(rumbo);
            EXPECT_EQ(otro.LimitaRumbo(GradosCE(rumbo)), c->LimitaRumbo(GradosCE(rumbo)));
            EXPECT_EQ(otro.SentidoGiro(GradosCE(rumbo)), c->SentidoGiro(GradosCE(rumbo)));
        }
        StreamGrabacionEscritura w2(64, 64);
        ASSERT_EQ(otro.Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), a);
        otro.QuitaBicho();
        canion.datosTipo = &c->datos;

        // The zone's in-use byte lies 12 bytes after the record's position.
        std::vector<uint8_t> malo = a;
        const std::vector<uint8_t> zona = {1, 0, 0, 0};
        auto en = std::search(malo.begin(), malo.end(), zona.begin(), zona.end());
        ASSERT_NE(en, malo.end());
        bool hallado = false;
        for (auto i = en; i != malo.end() && !hallado; i = std::search(i + 1, malo.end(), zona.begin(), zona.end())) {
            const size_t p = size_t(i - malo.begin());
            uint32_t a2 = 0, a1 = 0;
            if (p + 12 > malo.size()) break;
            std::memcpy(&a2, &malo[p + 4], 4), std::memcpy(&a1, &malo[p + 8], 4);
            if (a1 == c->datos.zona.angulo1 && a2 == c->datos.zona.angulo2) malo[p] = 2, hallado = true;
        }
        ASSERT_TRUE(hallado);
        CCE roto;
        EXPECT_EQ(roto.Serializa(0, LeeCanionCE(malo).get()), 1);
        canion.datosTipo = &c->datos;
    }
}

// A gunner: message 24 turns the gun (requesting the turning animation once for a second order the
// same way), fires once still, starts the gunner's interaction at the shot, returns to idle and
// waits TICKS_NUEVO_DISPARO before the next shot. A target outside the limit is ignored.
TEST_F(CanionesEstaticos, OrdenDeDisparoGiraDisparaYVuelveAReposo) {
    Crea();
    Sienta();
    DisparaA(0, 6);
    EXPECT_EQ(c->modo, CCE::MODO_GIRANDO);
    EXPECT_EQ(animArtillero.avances, (std::vector<int32_t>{CCE::kAvanceMas}));
    EXPECT_EQ(animArtillero.reinicios, 1);
    Ticks(1);
    DisparaA(1, 6);
    EXPECT_EQ(animArtillero.avances.size(), 1u);
    EXPECT_FLOAT_EQ(c->objetivo[0], 1.0f);
    int t = 0;
    while (c->modo == CCE::MODO_GIRANDO && t < 100) Ticks(1), t++;
    ASSERT_EQ(c->modo, CCE::MODO_DISPARANDO);
    // Set on the shot's tick, which already counts one down.
    EXPECT_EQ(c->cuentaDisparo, 19);
    EXPECT_EQ(animArtillero.avances.back(), 0);
    while (c->modo == CCE::MODO_DISPARANDO && t < 200) Ticks(1), t++;
    EXPECT_EQ(c->modo, CCE::MODO_QUIETO);
    EXPECT_EQ(c->interaccionIniciada, 1);
    EXPECT_TRUE(c->gestor->IsImpactoHecho());
    // Straight away a new order turns but does not fire until the countdown ends.
    DisparaA(6, 0);
    Ticks(3);
    EXPECT_NE(c->modo, CCE::MODO_DISPARANDO);

    c.reset();
    hab.ocupantes.clear();
    Crea(".TIPO_EXACTO CANION_LIGERO .LIMITE_ANGULAR 1 .LIMITE_DERECHO 0 .LIMITE_IZQUIERDO 90");
    Sienta();
    DisparaA(-5, -5);
    EXPECT_EQ(c->modo, CCE::MODO_QUIETO);
    EXPECT_EQ(c->torreta.GetModo(), ControlGiro::PARADO);
}

// The gunner hears that the fire is over once the shot has ended and when the gun is stopped.
TEST_F(CanionesEstaticos, ElArtilleroSabeCuandoAcabaElFuego) {
    struct ComporOyente : Compor {
        std::vector<int32_t> codigos;
        void Mensaje(int32_t evento, intptr_t) override { codigos.push_back(evento); }
    } oyente;
    artillero.compor = &oyente;
    const auto avisos = [&] { return std::count(oyente.codigos.begin(), oyente.codigos.end(), CCE::kFinFuego); };
    Crea();
    Sienta();
    DisparaA(0, 6);
    int t = 0;
    while (c->modo != CCE::MODO_DISPARANDO && t < 100) Ticks(1), t++;
    ASSERT_EQ(c->modo, CCE::MODO_DISPARANDO);
    EXPECT_EQ(avisos(), 0);
    while (c->modo == CCE::MODO_DISPARANDO && t < 200) Ticks(1), t++;
    EXPECT_EQ(avisos(), 1);
    Ticks(30);
    EXPECT_EQ(avisos(), 1);
    // Stopped while turning to a new target.
    DisparaA(6, 0);
    c->Mensaje(CCE::EV_PARA, 0);
    EXPECT_EQ(avisos(), 2);
    EXPECT_EQ(c->modo, CCE::MODO_QUIETO);
}

// The machine gun's gunner plays its firing animation at the shot; the submarine anti-aircraft gun
// never asks for the turning animations.
TEST_F(CanionesEstaticos, AmetralladoraYAntiaereoSubmarinoAnimanAlArtillero) {
    Crea(".TIPO_EXACTO CANION_METRALLETA");
    Sienta();
    DisparaA(0, 6);
    Ticks(40);
    const int32_t ametralladora = FindIdAnimacion("DISPARAR_AMETRALLADORA");
    EXPECT_NE(std::find(animArtillero.animaciones.begin(), animArtillero.animaciones.end(), ametralladora),
              animArtillero.animaciones.end());
    c.reset();
    hab.ocupantes.clear();
    animArtillero.avances.clear();
    Crea(".TIPO_EXACTO CANION_ANTIAEREO_SUBMARINO");
    Sienta();
    DisparaA(0, 6);
    Encara(200);
    Ticks(5);
    for (int32_t a : animArtillero.avances) EXPECT_EQ(a, 0);
}

TEST_F(CanionesEstaticos, EventoAlReventarConLaPrimeraLetraArriba) {
    Crea(".TIPO_EXACTO CANION_LIGERO .EVENTO_AL_REVENTAR ATAQ");
    EXPECT_EQ(c->eventoReventar, int32_t(0x41544151));
    c.reset();
    Crea(".TIPO_EXACTO CANION_LIGERO");
    EXPECT_EQ(c->eventoReventar, 0);
}

// Saved, loaded and saved again it gives the same bytes and relinks its parts; a bad closing tag or
// disagreeing copies of the mode fail the load.
TEST_F(CanionesEstaticos, GuardaCargaYGuardaLosMismosBytes) {
    Crea();
    Encara(60);
    Ticks(3);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c->Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    CCE otro;
    ASSERT_EQ(otro.Serializa(0, LeeCanionCE(a).get()), 0);
    EXPECT_EQ(otro.GetBicho(), &canion);
    EXPECT_EQ(otro.torreta.GetAngulo(), c->torreta.GetAngulo());
    EXPECT_EQ(otro.soloGiro, 1);
    EXPECT_EQ(otro.ticksNuevoDisparo, 20);
    ASSERT_NE(otro.gestor, nullptr);
    EXPECT_EQ(otro.gestor->control, &otro.torreta);
    ASSERT_NE(otro.pasajeros, nullptr);
    EXPECT_EQ(otro.pasajeros->canion, otro.gestor.get());
    EXPECT_EQ(otro.datos.GetObjeto(), &otro.torreta);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    otro.QuitaBicho();
    canion.datosTipo = &c->datos;

    std::vector<uint8_t> malo = a;
    malo.back() = 'X';
    CCE roto;
    EXPECT_EQ(roto.Serializa(0, LeeCanionCE(malo).get()), 1);
    canion.datosTipo = &c->datos;
}
