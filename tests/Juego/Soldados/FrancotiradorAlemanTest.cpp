// The sniper: the aimed shot with his rifle (which sightings start it, the flash, the aim cycles and
// their shots, the rifle given up for a near target), the aim marker swaying over the target in its
// scene (the lag, the retry, its removal), the walk to a firing post, and the saved block.
#include "SoldadoPatio.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoContador.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Mision/TablaIconos.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "comun/StreamsGrabacion.h"

#include <cmath>
#include <deque>
#include <utility>
#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;
using D = Disparador;

constexpr int32_t kDisparo = 25;
constexpr int32_t kPuesto = 8;

// The walk to a post taken as it is asked: refused only toward a point without a floor.
struct GestorFrancotirador : GestorSoldadoPatio {
    int GoToPosYGirar(const PosMundo& p, float v, uint8_t c, int32_t e, uint8_t, int32_t, int32_t f) override {
        destino = p, ordenes++, flagsOrden = f, corre = c, velocidadOrden = v, postura = e;
        return p.poligono ? 0 : 1;
    }
    int32_t postura = -1;
};

class Francotirador : public SoldadoPatio {
protected:
    void SetUp() override {
        SoldadoPatio::SetUp();
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = gf = new GestorFrancotirador);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        contadores.Init();
        otro.contadores = &contadores;
        otro.bandoOriginal = otro.bando = BANDO_ALIADO;
        Situa(otro, 400, 100); // 300 east of him, straight ahead
        b.angulo = 0;
        b.escenario = otro.escenario = 0;
        contenido.Init(&b);
        b.contenido = &contenido;
        for (auto [item, tipo] : {std::pair{&rifle, TPB_RIFLE_FRANCO}, std::pair{&pistola, TPB_PISTOLA}}) {
            item->tipo = tipo;
            item->datosTipo = &datos.emplace_back();
            RegistraBichos(mundo, {item});
            contenido.Add(item);
            mundo.AplicaColas();
            s.Mensaje(151, reinterpret_cast<intptr_t>(item)); // an item came to him
        }
        s.rol = CAS::ROL_FRANCOTIRADOR;
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        ASSERT_TRUE(s.GetDisparador()->TieneArma(8)) << "the sniper's rifle";
        s.CogeFusilFrancotirador();
        ASSERT_EQ(s.francotiradorApostado, 1);
        s.armaLarga = 8;
        s.armaCorta = 2;
        escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
        ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
        iconos.SetPunteria(&imagen);
        g_TablaIconosMision = &iconos;
        Ve(true);
    }
    void TearDown() override {
        g_TablaIconosMision = nullptr;
        s.DestruyeMarcaPunteria();
        vista.percibidos.clear();
        b.contenido = nullptr;
        otro.contadores = nullptr;
        otro.dentroDe = nullptr;
        for (Bicho* item : {&rifle, &pistola}) item->datosTipo = nullptr;
        contenido.Destroy();
        SoldadoPatio::TearDown();
    }
    // His vision holds the enemy, or not.
    void Ve(bool ve) {
        vista.percibidos.clear();
        if (!ve) return;
        vista.percibidos.emplace_back();
        RefSegura::Set(&vista.percibidos.back().ref, &otro);
    }
    // The enemy seen: the reaction starts the aimed shot.
    void Avista() {
        PonEstimulo(4, Punto(otro.pos[0], otro.pos[1]), &otro);
        ASSERT_TRUE(s.ReaccionaEstimulo(false));
        ASSERT_TRUE(EnAccion(kDisparo));
    }
    void Tick(int n) {
        for (int i = 0; i < n; ++i) s.ActualizaAccion();
    }
    ListaEnlazada<GEObjeto3D*>* Marcas() { return escenarios.escenarios[0].escena->GetListaTipo(4); }

    GestorFrancotirador* gf = nullptr;
    ContadoresBicho contadores;
    ContenidoBicho contenido;
    std::deque<DatosEspecificos> datos;
    Bicho rifle{"RIFLE9"};
    Bicho pistola{"PISTOLA9"};
    TablaIconos iconos;
    GEBitmapPlano imagen;
};

} // namespace

TEST_F(Francotirador, ApuntaCiclosDe125TicksYDisparaAlFinalDeCadaUno) {
    Avista();
    EXPECT_EQ(s.fase, 17) << "facing the enemy he sees, he aims at once";
    EXPECT_EQ(s.ticksPunteria, 125);
    EXPECT_NE(b.flagsFlash & 4u, 0u);
    EXPECT_EQ(s.indicadorVisible, 1);
    EXPECT_EQ(s.ticksIndicador, 15);
    EXPECT_EQ(GetObjetivo<Bicho>(s.contadoA), &otro);
    EXPECT_EQ(GetObjetivo<Bicho>(s.contadoB), &otro);
    s.GetDisparador()->temporizador.claseApuntar = 3;
    Tick(124);
    EXPECT_EQ(s.primerDisparoHecho, 0) << "one tick short of the first shot";
    EXPECT_EQ(s.GetDisparador()->temporizador.claseApuntar, 3);
    Tick(1);
    EXPECT_EQ(s.primerDisparoHecho, 1);
    EXPECT_EQ(s.GetDisparador()->temporizador.claseApuntar, 1) << "the cycle's end fires a short burst";
    EXPECT_EQ(s.ticksPunteria, 125) << "the second cycle follows at once";
    Tick(125);
    EXPECT_EQ(s.ticksPunteria, 0) << "after a later shot the next cycle waits for the shooter";
    s.GetDisparador()->estado = D::DISP_DISPARANDO;
    Tick(3);
    EXPECT_EQ(s.ticksPunteria, 0);
    s.GetDisparador()->estado = D::DISP_TERMINADO;
    Tick(1);
    EXPECT_EQ(s.ticksPunteria, 125);
    EXPECT_TRUE(EnAccion(kDisparo));
}

// Started again while he already attacks, sights or aims, he gets no flash and no new indicator.
TEST_F(Francotirador, YaEnAccionDeAtaqueNiDestelloNiIndicador) {
    struct Caso {
        int32_t accion; // the action he is in (0: his own routine)
        bool aviso;
    };
    for (const Caso& c : {Caso{0, true}, Caso{1, false}, Caso{12, false}, Caso{25, false}, Caso{7, true}}) {
        SCOPED_TRACE(c.accion);
        s.GetDisparador()->levantada = 0;
        s.AbandonaAccion();
        if (c.accion) s.EntraAccion(c.accion, 0);
        b.flagsFlash = 0;
        s.QuitaIndicador();
        Objetivo o;
        o.SetBicho(&otro);
        s.IniciaFrancotiradorDisparo(o);
        ASSERT_TRUE(EnAccion(kDisparo));
        EXPECT_EQ((b.flagsFlash & 4u) != 0, c.aviso);
        EXPECT_EQ(s.indicadorVisible != 0, c.aviso);
    }
}

// 200 units away is still aimed at; nearer he gives up the rifle for his pistol and the action ends.
TEST_F(Francotirador, AMenosDeDoscientosDejaElRifle) {
    struct Caso {
        float distancia;
        bool apunta;
    };
    for (const Caso& c : {Caso{200.0f, true}, Caso{199.9f, false}}) {
        SCOPED_TRACE(c.distancia);
        s.GetDisparador()->levantada = 0;
        s.GetDisparador()->estado = D::DISP_NINGUNO;
        s.AbandonaAccion();
        s.CogeFusilFrancotirador();
        Situa(otro, 100 + c.distancia, 100);
        Avista();
        ASSERT_EQ(s.fase, 17);
        Tick(1);
        if (c.apunta) {
            EXPECT_EQ(s.fase, 17);
            EXPECT_EQ(s.ticksPunteria, 124);
            continue;
        }
        EXPECT_EQ(s.fase, 19);
        s.GetDisparador()->estado = D::DISP_NINGUNO;
        Tick(1);
        EXPECT_FALSE(EnAccion(kDisparo));
        EXPECT_EQ(s.francotiradorApostado, 0);
        EXPECT_EQ(s.GetDisparador()->GetTipoArma(), 2);
    }
}

// At an aim cycle's start the marker sways around where the target was three updates before; by the
// cycle's end it is around where the target is. Seen straight along x, the sway leaves x alone.
TEST_F(Francotirador, LaMarcaOscilaDondeEstabaElObjetivoHaceTresTicks) {
    Avista();
    std::vector<float> xs;
    for (int i = 1; i <= 8; ++i) {
        Situa(otro, 400.0f + 10.0f * float(i), 100);
        s.ActualizaAccion();
        ASSERT_NE(s.marcaPunteria, nullptr);
        xs.push_back(s.marcaPunteria->posicion.x);
        // Across the line of sight and above the target, within the sway's reach.
        EXPECT_LE(std::abs(s.marcaPunteria->posicion.y - 100.0f), 84.0f);
        EXPECT_GE(s.marcaPunteria->posicion.z, 20.0f);
    }
    // Tick i places the marker at the position read at tick i - 3 (the target as refreshed at the
    // end of tick i - 4), the start's position before that.
    const std::vector<float> esperado = {400, 400, 400, 400, 410, 420, 430, 440};
    EXPECT_EQ(xs, esperado);
    Tick(125 - 8 - 2);
    ASSERT_EQ(s.ticksPunteria, 2);
    Situa(otro, 600, 100);
    s.ActualizaAccion();
    Situa(otro, 700, 100);
    s.ActualizaAccion();
    EXPECT_EQ(s.marcaPunteria->posicion.x, 600.0f) << "lag 0 at the cycle's end";
    EXPECT_EQ(s.primerDisparoHecho, 1);
}

TEST_F(Francotirador, LaMarcaEsUnObjetoDeEscenaConContadorYEfecto) {
    Avista();
    Tick(1);
    ASSERT_NE(s.marcaPunteria, nullptr);
    ASSERT_EQ(Marcas()->GetNumElementos(), 1);
    GEObjeto3D* m = s.marcaPunteria;
    EXPECT_EQ(s.escenarioMarca, 0);
    EXPECT_EQ(m->flags & GEObjeto3D::FLAG_OCULTO, 0u);
    EXPECT_EQ(m->volumen.radio, 50.0f);
    EXPECT_EQ(m->volumen.altura, 10.0f);
    ASSERT_EQ(m->numObjetos, 2u);
    auto* contador = dynamic_cast<GEObjetoContador*>(m->GetObjeto(0));
    auto* efecto = dynamic_cast<GEObjetoEfecto*>(m->GetObjeto(1));
    ASSERT_NE(contador, nullptr);
    ASSERT_NE(efecto, nullptr);
    EXPECT_EQ(contador->valor, 0);
    EXPECT_EQ(efecto->imagen, &imagen);
    EXPECT_EQ(m->posicion.x, m->posicionVolumen.x);
    EXPECT_EQ(m->posicion.z, m->posicionVolumen.z);
    // The target gets into something, out of the rifle's sight: the watch keeps a marker at full
    // sway, then the action ends and takes it away.
    otro.dentroDe = &pistola;
    Tick(1);
    EXPECT_EQ(s.fase, 16);
    EXPECT_EQ(s.primerDisparoHecho, 0);
    Tick(1);
    EXPECT_EQ(Marcas()->GetNumElementos(), 1) << "one marker, built again for the watch";
    // The watcher has turned to where the target was: the watch counts down.
    s.GetVigilador()->estado = Vigilador::NORMAL;
    Tick(30);
    EXPECT_TRUE(EnAccion(kDisparo)) << "30 ticks of watching";
    Tick(1);
    EXPECT_FALSE(EnAccion(kDisparo));
    EXPECT_EQ(s.marcaPunteria, nullptr);
    EXPECT_EQ(Marcas()->GetNumElementos(), 0);
}

// Without the shared image the marker is not built and nothing is left in the scene; the next
// update builds it once the image is there. Leaving play takes it away.
TEST_F(Francotirador, LaMarcaQueNoSePuedeHacerSeReintentaYSeVaConElSoldado) {
    iconos.SetPunteria(nullptr);
    Avista();
    Tick(2);
    EXPECT_EQ(s.marcaPunteria, nullptr);
    EXPECT_EQ(s.escenarioMarca, -1);
    EXPECT_EQ(Marcas()->GetNumElementos(), 0);
    iconos.SetPunteria(&imagen);
    Tick(1);
    ASSERT_NE(s.marcaPunteria, nullptr);
    EXPECT_EQ(Marcas()->GetNumElementos(), 1);
    s.Mensaje(2, 0);
    EXPECT_EQ(s.marcaPunteria, nullptr);
    EXPECT_EQ(Marcas()->GetNumElementos(), 0);
}

TEST_F(Francotirador, ElObjetivoFueraDeCombateAlFinalDelCicloTerminaSinDisparar) {
    Avista();
    Tick(124);
    otro.flagsEstado |= 0x1;
    Tick(1);
    EXPECT_FALSE(EnAccion(kDisparo));
    EXPECT_EQ(s.primerDisparoHecho, 0);
    EXPECT_EQ(GetObjetivo<Bicho>(s.contadoA), nullptr) << "the start's count is released";
    EXPECT_EQ(GetObjetivo<Bicho>(s.contadoB), nullptr);
    otro.flagsEstado &= ~0x1u;
}

// The enemy hid: the aim is cancelled and the search round his hiding place starts, which a sniper
// held at his rifle cannot leave for: he shrugs.
TEST_F(Francotirador, ElEnemigoEscondidoCancelaLaPunteria) {
    Avista();
    otro.flagsControl |= 0x1000;
    Tick(1);
    EXPECT_TRUE(EnAccion(42));
    otro.flagsControl &= ~0x1000u;
}

// Without his rifle held a sniper fights like any soldier.
TEST_F(Francotirador, SinElRifleEnLaManoNoHayDisparoApuntado) {
    s.francotiradorApostado = 0;
    PonEstimulo(4, Punto(otro.pos[0], otro.pos[1]), &otro);
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    EXPECT_FALSE(EnAccion(kDisparo));
}

// Stimulus kind 12 sends a sniper with his rifle to the post; the watch lasts 200 ticks.
TEST_F(Francotirador, LaPosicionDeFrancotiradorVigilaDoscientosTicks) {
    s.francotiradorApostado = 0;
    s.flags |= CAS::FL_PUEDE_SALIR;
    PonEstimulo(12, Punto(700, 700));
    EXPECT_FALSE(s.ReaccionaEstimulo(false)) << "not marked as a sniper on his entity";
    b.flagsEstado |= 0x10000;
    PonEstimulo(12, Punto(700, 700));
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    ASSERT_TRUE(EnAccion(kPuesto));
    EXPECT_EQ(s.fase, 35);
    EXPECT_EQ(s.francotiradorApostado, 1);
    EXPECT_EQ(s.GetDisparador()->GetTipoArma(), 8);
    EXPECT_EQ(s.posFrancotirador.x, 700.0f);
    EXPECT_EQ(s.posFrancotirador2.poligono, nullptr);
    EXPECT_EQ(gf->destino.x, 700.0f);
    EXPECT_EQ(gf->postura, 5);
    gm->estadoForzado = GM::EN_CURSO;
    Tick(5);
    EXPECT_EQ(s.fase, 35);
    gm->estadoForzado = GM::FALLIDO;
    Tick(1);
    EXPECT_EQ(s.fase, 36) << "a failed walk still ends at watching";
    Tick(200);
    EXPECT_TRUE(EnAccion(kPuesto));
    Tick(1);
    EXPECT_FALSE(EnAccion(kPuesto));
    EXPECT_EQ(s.francotiradorApostado, 0) << "the post's end puts the rifle's flag down";
    b.flagsEstado &= ~0x10000u;
}

TEST_F(Francotirador, LaPosicionInalcanzableUsaLaSegundaONoEmpieza) {
    struct Caso {
        const char* nombre;
        bool movil;
        bool segunda;
        bool empieza;
    };
    const Caso casos[] = {
        {"second position", true, true, true},
        {"no second position", true, false, false},
        {"not free to move", false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        s.GetDisparador()->levantada = 0;
        s.AbandonaAccion();
        s.francotiradorApostado = 0;
        s.flags = c.movil ? (s.flags | CAS::FL_PUEDE_SALIR) : (s.flags & ~CAS::FL_PUEDE_SALIR);
        gm->ordenes = 0;
        // A first position without a floor cannot be walked to.
        const PosMundo primera{900, 900, 0, nullptr};
        s.IniciaFrancotiradorPosicion(primera, c.segunda ? Punto(300, 300) : PosMundo{});
        EXPECT_EQ(EnAccion(kPuesto), c.empieza);
        if (c.empieza) {
            EXPECT_EQ(gm->destino.x, 300.0f);
            EXPECT_EQ(s.posFrancotirador.x, 900.0f) << "he still watches the first";
        }
    }
}

TEST_F(Francotirador, ElDisparoApuntadoYElPuestoVuelvenEnElBloque) {
    Avista();
    Tick(30);
    s.posFrancotirador = Punto(300, 400);
    s.posFrancotirador2 = Punto(310, 410);
    s.ticksFrancotirador = 77;
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    CAS c;
    auto l = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, l.get()), 0) << l->GetError();
    EXPECT_EQ(c.accion, kDisparo);
    EXPECT_EQ(c.fase, 17);
    EXPECT_EQ(c.ticksPunteria, s.ticksPunteria);
    EXPECT_EQ(c.primerDisparoHecho, s.primerDisparoHecho);
    EXPECT_EQ(c.indiceHistorial, s.indiceHistorial);
    EXPECT_EQ(c.fasePunteria, s.fasePunteria);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(c.historialPosObjetivo[i][k], s.historialPosObjetivo[i][k]);
    EXPECT_EQ(c.francotiradorApostado, 1);
    EXPECT_EQ(c.posFrancotirador.x, 300.0f);
    EXPECT_EQ(c.posFrancotirador.poligono, suelo);
    EXPECT_EQ(c.posFrancotirador2.y, 410.0f);
    EXPECT_EQ(c.ticksFrancotirador, 77);
    EXPECT_EQ(c.marcaPunteria, nullptr) << "the marker is built again by the next update";
    EXPECT_EQ(c.escenarioMarca, -1);
    c.Detach();
}

// A ring slot read from a saved game may be any word: the marker still reads and writes its ring.
TEST_F(Francotirador, ElIndiceDelHistorialFueraDeRangoSeTomaEnElAnillo) {
    Avista();
    for (int32_t indice : {7, -5, -2147483647 - 1}) {
        SCOPED_TRACE(indice);
        s.indiceHistorial = indice;
        s.ActualizaMarcaPunteria(1.0f, 3);
        EXPECT_GE(s.indiceHistorial, 0);
        EXPECT_LT(s.indiceHistorial, 4);
    }
}
