// The knife attack: neck or side stab by facing, height and postures, the stunned victim, the
// refusals, the stop order, a blow landed by a new order, losing the knife and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "comun/FicherosTemporales.h"

#include "Juego/AccionesUsuario/AUAcuchillar.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/FuenteModelosMotor.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/ComporCuchillo.h"
#include "Juego/Comportamientos/ComporObjeto.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Sonidos/ServiciosSonidos.h"
#include "Juego/Sonidos/TiposSonidoFisico.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Sonido/GestorDatosSonido.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Movement manager that walks nowhere: it records the orders it gets and reports whatever progress
// the test has set.
class GestorCuchilloDoble : public GestorMovimiento {
public:
    // Posture and kind are recorded for each order, so those two lists share their indexes. The
    // approach is recorded for GO_BICHO alone, so its list can be shorter.
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o.tipo);
        posturas.push_back(o.postura);
        if (o.tipo == GO_BICHO) aproximaciones.push_back(o.aproximacion);
        return respuesta;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override {}
    void AbortaOrden() override { abortos++; }
    // Zero accepts an order; the refusals test sets 1 to make the victim unreachable.
    int respuesta = 0;
    // Written by Tick before each update, so the action under test sees the movement state the
    // test chose.
    int32_t dado = EN_CURSO;
    std::vector<int32_t> ordenes, posturas, aproximaciones;
    int32_t abortos = 0;
};

// Plays whatever it is told for as long as the test wants.
class ReproductorCuchilloDoble : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        animacion = a;
        estado = REPRODUCIENDO;
        // A count far above the few updates a test makes, so the animation does not run out by
        // itself; a test ends it by writing estado.
        framesRestantes = 1000;
        empezadas.push_back(a);
        return estado;
    }
    void Stop() override { estado = PARADA; }
    std::vector<int32_t> empezadas;
};

// The victim's behaviour: the events it hears, the impact templates it gets.
class VictimaCuchillo : public Compor {
public:
    // The payload is read as an impact record for the impact event alone. The template's type is
    // copied at once, with -1 for a blow without a template, so the record need not outlive the
    // call.
    void Mensaje(int32_t e, intptr_t p) override {
        eventos.push_back(e);
        if (e == AUAcuchillar::kEventoImpacto) {
            const auto* r = reinterpret_cast<const RegistroImpacto*>(p);
            impactos.push_back(r->plantilla ? r->plantilla->datos.tipo : -1);
            atacante = r->atacante;
        }
    }
    int32_t Cuenta(int32_t e) const {
        int32_t n = 0;
        for (int32_t x : eventos) n += x == e;
        return n;
    }
    std::vector<int32_t> eventos, impactos;
    Bicho* atacante = nullptr;
};

// Views are up: a sound at a point is heard when a listener shows it.
struct ServiciosSonidosCuchillo : ServiciosSonidos {
    bool IsVisoresIniciados() const override { return true; }
};

// Whether the knife's sound started since the kinds were last reset.
bool SonoCuchillo() { return FindTipoSonido(ClaveSonido("CUCH"))->sonado != 0; }

// Fixture with an attacker carrying a knife, a victim within reach of a walk, and a unit behaviour
// fitted with the two doubles above. Ordena sends an order to the unit, Tick runs one update under
// a chosen movement state, and Llega joins both to bring the action as far as the blow.
class AUAcuchillarPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // The previous world is kept so that TearDown can put it back; otherwise the global would
        // go on pointing at a member of a destroyed fixture.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        // In these tests motor state 1 goes with a standing creature and 11 with a crouched one.
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->motor = &motor;
        victima = std::make_unique<Bicho>("SOLDADO");
        victima->vida = 100;
        victima->tipoMotor = 1;
        // Without this bit, here or in the interaction mask, the stab order is refused.
        victima->flagsControl = AUAcuchillar::kBitCuerpoACuerpo;
        victima->estadoLogico = &posturaVictima;
        victima->compor = &oyente;
        cuchillo = std::make_unique<Bicho>("CUCHILLO1");
        // The behaviour is bound to the knife before the knife goes into the attacker's contents,
        // where it is looked up by its type.
        ASSERT_EQ(compCuchillo.Init(nullptr), 0);
        ASSERT_EQ(compCuchillo.SetBicho(cuchillo.get()), 0);
        RegistraBichos(mundo, {bicho.get(), victima.get(), cuchillo.get()});
        bicho->contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        ASSERT_EQ(bicho->contenido->Add(cuchillo.get()), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // The manager and the player are handed to the unit. The fixture keeps plain pointers to
        // inspect them and does not delete them.
        gestor = new GestorCuchilloDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorCuchilloDoble;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
        // CreaAccionIndice wants a position in the registry, so the class is searched by name;
        // that match is also what makes the cast valid. If the name is missing, accion stays null
        // and the assertion below stops the set-up.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUAcuchillar"))
                accion = static_cast<AUAcuchillar*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
        // The victim stands 50 units east of the attacker, looking east: its back to it.
        victima->pos[0] = 50;
        victima->angulo = 0;
        // A listener on scenario 0 around the origin, where the attacker stands.
        mundo.gestorSndFis = &sonidos;
        SetServiciosSonidos(&servicios);
        const int32_t rect[4] = {-400, -300, 800, 600};
        sonidos.SetOyente(0, true, GEProyeccion{}, rect, 1.0f, 0);
        // The marks read by SonoCuchillo sit in a table shared between tests, so a knife sound
        // from an earlier one has to be wiped.
        ReiniciaTablaTiposSonido();
    }
    void TearDown() override {
        SetServiciosSonidos(nullptr);
        ReiniciaTablaTiposSonido();
        mundo.gestorSndFis = nullptr;
        bicho->motor = nullptr;
        // The unit lets go of its creature and is destroyed while the creature still exists.
        unidad->QuitaBicho();
        unidad.reset();
        victima->compor = nullptr;
        // The attacker is never loaded: its release would not free the contents given above.
        DestruyeObjeto(bicho->contenido);
        // The world drops its pointers to the creatures before they are destroyed below.
        VaciaBichos(mundo);
        bicho.reset();
        victima.reset();
        cuchillo.reset();
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Sends the order as message 4, by address: it lives on the stack and is valid just for the
    // duration of the call. Kind 19 is the stab and 21 the stop; for a stab, valor 1 makes the
    // attacker run.
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // The movement state must be set before Update, because the action asks the manager for it
    // during that call.
    void Tick(int32_t estadoMovimiento) {
        gestor->dado = estadoMovimiento;
        unidad->Update();
    }
    // Orders the stab and lets both approaches end; the action's state then.
    int32_t Llega() {
        Ordena(19, victima.get());
        // Each tick reports the current walk as done. The loop leaves as soon as the state is
        // outside the approach range, be it a blow or a refusal, and the limit of three keeps a
        // stuck approach from hanging the test. The range check relies on the approach states
        // being consecutive.
        for (int i = 0;
             i < 3 && accion->estado >= AUAcuchillar::APROXIMANDO && accion->estado <= AUAcuchillar::APROX_CUELLO; i++)
            Tick(GestorMovimiento::HECHO);
        return accion->estado;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    EstadoLogico postura, posturaVictima;
    VictimaCuchillo oyente;
    ComporCuchillo compCuchillo;
    Motor motor;
    GestorSndFis sonidos;
    ServiciosSonidosCuchillo servicios;
    std::unique_ptr<Bicho> bicho, victima, cuchillo;
    std::unique_ptr<ComporUsuario> unidad;
    GestorCuchilloDoble* gestor = nullptr;
    ReproductorCuchilloDoble* anim = nullptr;
    // Made by the unit from the registry; the fixture does not delete it.
    AUAcuchillar* accion = nullptr;
};

// The attacker animated from a representation whose side stab has one named event, at frame 12,
// played by the unit's own animation player.
class CuchilloConEventos : public AUAcuchillarPrueba {
protected:
    void SetUp() override {
        AUAcuchillarPrueba::SetUp();
        g_ParserMsb = &parser;
        ASSERT_EQ(EscribeRepresentacionesDemo(ficheros.Dir().Ruta()), 0);
        SetFuenteModelos(&fuente);
        ASSERT_EQ(InitCacheDefinicionesAnimacion(), 0);
        ASSERT_EQ(representaciones.Init(), 0);
        SetGestorRepresentaciones(&representaciones);
        // The mark GOLPE at 12 is what FindPuntoAnimacion returns for the side stab, and the blow
        // is due four frames earlier, at 8. The neck stab is absent from this set.
        ASSERT_TRUE(EscribeFicheroDatos(
            ficheros.Dir().Ruta() + "/DATA/ANIMS/CUCHILLADA.ANI",
            "[ .REPRESENTACIONES ( [ .FIGRAF \"HUMANO.ABI\" .FILTRO NINGUNO .BAJO_DETALLE 0 "
            ".LISTADELISTASDESECUENCIAS ( [ .SECUENCIAS ( [ .SEC QUIETO_DE_PIE .CICLICA 1 ] "
            "[ .SEC CUCHILLO_COSTADO .USAR ANDAR .MARCAS_TIEMPO ( [ .NOMBRE GOLPE .POS 12 ] ) ] ) ] ) ] ) ]\n"));
        ASSERT_EQ(animador.Init("PRUEBA", nullptr, 1, 1), 0);
        // The file name comes from a virtual method, which works here because SetUp runs after the
        // whole object is built; a derived fixture can thus load another set.
        ASSERT_EQ(animador.LoadRepresentacion(Representacion()), 0);
        bicho->animador = &animador;
        reproductor = new ReproductorAnim;
        reproductor->Init();
        reproductor->SetBicho(bicho.get());
        unidad->SetReproductorAnim(reproductor);
        // The unit now holds the real player, so the inherited pointer is cleared to keep tests
        // from reaching the replaced double.
        anim = nullptr;
    }
    virtual const char* Representacion() const { return "CUCHILLADA.ANI"; }
    // The side stab at a victim facing the attacker: nothing lands, and nothing is heard, until 8
    // frames have played; then once.
    void GolpeDelCostadoTrasOchoFrames() {
        const int32_t costado = FindIdAnimacion("CUCHILLO_COSTADO");
        ASSERT_TRUE(bicho->HasAnimacionParam(costado));
        ASSERT_EQ(bicho->FindPuntoAnimacion(costado, nullptr), 12);
        // Half of the 2^32 turn: the victim, east of the attacker, now looks west towards it,
        // which rules out the neck stab.
        victima->angulo = 0x80000000u;
        ASSERT_EQ(Llega(), AUAcuchillar::COSTADO);
        EXPECT_EQ(accion->animacion, costado);
        // The mark at 12 less the lead of 4 frames.
        EXPECT_EQ(accion->frameGolpe, 8);
        EXPECT_TRUE(oyente.impactos.empty());
        EXPECT_FALSE(SonoCuchillo());
        // Stays at -1 if no blow lands, so the comparison with 8 cannot pass by accident.
        int32_t framesAlGolpe = -1;
        // The limit of 20 is well past frame 8 and ends the loop even if the blow fails to come.
        for (int i = 0; i < 20 && oyente.impactos.empty(); i++) {
            // The action steps before the player advances: it sees the frames played so far.
            const int32_t jugados = reproductor->GetFramesJugados();
            Tick(GestorMovimiento::HECHO);
            if (!oyente.impactos.empty()) framesAlGolpe = jugados;
        }
        ASSERT_EQ(oyente.impactos.size(), 1u);
        EXPECT_EQ(framesAlGolpe, 8);
        EXPECT_TRUE(SonoCuchillo());
        // Further updates past the blow frame must not strike again.
        for (int i = 0; i < 3; i++) Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(oyente.impactos.size(), 1u);
    }
    // Undoes SetUp in reverse: the unit and the attacker first let go of the player and the
    // animator, then the animator, the representations, the definitions cache and the model source
    // are released, each before what was set up ahead of it.
    void TearDown() override {
        if (unidad) unidad->SetReproductorAnim(nullptr);
        if (bicho) bicho->animador = nullptr;
        animador.Libera();
        SetGestorRepresentaciones(nullptr);
        representaciones.Libera();
        LiberaCacheDefinicionesAnimacion();
        SetFuenteModelos(nullptr);
        fuente.Libera();
        g_ParserMsb = nullptr;
        AUAcuchillarPrueba::TearDown();
    }

    FicherosTemporales ficheros;
    FuenteModelosMotor fuente;
    GestorRepresentaciones representaciones;
    Animador animador;
    ReproductorAnim* reproductor = nullptr;
};

// A full turn is 2^32, so unsigned overflow is the wrap of the circle. The rounding is harmless
// here: 180 * kGrado is 2147483700, 52 units past the exact half turn and far below one degree.
constexpr uint32_t kGrado = 11930465; // 2^32 / 360, rounded up

// Turns a template number into the type stored in the built order. The victim records that type,
// not the number, so the expected value has to go through the same conversion.
int32_t TipoPlantilla(int32_t k) {
    PlantillaOrden p;
    p.Set(k);
    return p.datos.tipo;
}

// The first argument of SerializaDatos picks the direction: 1 writes and 0 reads. The result is a
// plain byte vector, so two saves can be compared directly.
std::vector<uint8_t> GrabaCuchillo(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST_F(AUAcuchillarPrueba, CuchilloTipaSuBichoSinDatos) {
    EXPECT_EQ(cuchillo->tipo, uint32_t(TPB_CUCHILLO));
    EXPECT_EQ(cuchillo->datosTipo, nullptr);
    EXPECT_TRUE(cuchillo->flagsC & CATEG_ARMA);
    EXPECT_TRUE(bicho->HasContenidoTipo(TPB_CUCHILLO));
    // Its saved block is the frame's alone; a load types the owner again.
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(compCuchillo.Serializa(1, &w), 0);
    Bicho otro("CUCHILLO2");
    ComporCuchillo c;
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(c.Serializa(0, r.get()), 0);
    EXPECT_TRUE(c.IsActivo());
    // The load must find the very creature that was saved, not a copy of it.
    EXPECT_EQ(c.GetBicho(), cuchillo.get());
    EXPECT_EQ(r->HayError(), false);
}

// The neck stab (template 3) needs a victim with its back turned, the limit lying between 22 and
// 24 degrees, a height difference under 10, a standing attacker and a victim that is not on the
// ground. When one of these fails, the blow is the side stab (template 2), with an animation
// chosen by the postures.
TEST_F(AUAcuchillarPrueba, CuelloOCostadoSegunAnguloAlturaYPostura) {
    struct Caso {
        const char* nombre;
        uint32_t anguloVictima;
        float alturaVictima;
        uint32_t motorAtacante;
        int32_t posturaAtacante;
        int32_t posturaVictima;
        const char* anim;
        int32_t plantilla;
    };
    // The victim stands due east, at direction 0, so its own angle is its deviation from a fully
    // turned back. The -22 degrees are multiplied in 64 bits and then wrap to about 338 degrees
    // when cast to unsigned.
    const Caso casos[] = {
        {"back turned, 22 degrees", 22 * kGrado, 0, 1, EL_NORMAL, EL_NORMAL, "CUCHILLO_CUELLO", 3},
        {"back turned, -22 degrees", uint32_t(-22 * int64_t(kGrado)), 0, 1, EL_NORMAL, EL_NORMAL, "CUCHILLO_CUELLO", 3},
        {"24 degrees", 24 * kGrado, 0, 1, EL_NORMAL, EL_NORMAL, "CUCHILLO_COSTADO", 2},
        {"facing the attacker", 180 * kGrado, 0, 1, EL_NORMAL, EL_NORMAL, "CUCHILLO_COSTADO", 2},
        {"9.9 higher", 0, 9.9f, 1, EL_NORMAL, EL_NORMAL, "CUCHILLO_CUELLO", 3},
        {"10 higher", 0, 10, 1, EL_NORMAL, EL_NORMAL, "CUCHILLO_COSTADO", 2},
        {"10 lower", 0, -10, 1, EL_NORMAL, EL_NORMAL, "CUCHILLO_COSTADO", 2},
        {"victim at a window", 0, 0, 1, EL_NORMAL, EL_VENTANA_LATERAL, "CUCHILLO_CUELLO", 3},
        {"crouched attacker", 0, 0, 11, EL_AGACHADO, EL_NORMAL, "CUCHILLO_EN_TIERRA", 2},
        {"crouched attacker, lying victim", 0, 0, 11, EL_AGACHADO, EL_TUMBADO, "CUCH_EN_TIERRA_A_EN_TIERRA", 2},
        {"crouched victim", 0, 0, 1, EL_NORMAL, EL_AGACHADO, "CUCHILLO_ENEMIGO_EN_TIERRA", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // All cases share one fixture, so what the previous one recorded is cleared. The list of
        // started animations is not, which is why its last entry is checked below.
        oyente.eventos.clear();
        oyente.impactos.clear();
        gestor->posturas.clear();
        gestor->aproximaciones.clear();
        ReiniciaTablaTiposSonido();
        motor.SetPareja(nullptr);
        victima->angulo = c.anguloVictima;
        victima->pos[2] = c.alturaVictima;
        bicho->tipoMotor = c.motorAtacante;
        postura.actual = c.posturaAtacante;
        posturaVictima.actual = c.posturaVictima;
        const int32_t e = Llega();
        EXPECT_EQ(e, c.plantilla == 3 ? AUAcuchillar::CUELLO : AUAcuchillar::COSTADO);
        EXPECT_EQ(accion->animacion, FindIdAnimacion(c.anim));
        ASSERT_FALSE(anim->empezadas.empty());
        EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion(c.anim));
        // One blow at once (no named events here), never twice.
        ASSERT_EQ(oyente.impactos.size(), 1u);
        EXPECT_EQ(oyente.impactos[0], TipoPlantilla(c.plantilla));
        EXPECT_EQ(oyente.atacante, bicho.get());
        EXPECT_EQ(oyente.Cuenta(AUAcuchillar::kEventoAtacado), 1);
        // Both stabs announce the attack once, but kEventoParate goes with the side stab alone.
        EXPECT_EQ(oyente.Cuenta(AUAcuchillar::kEventoParate), c.plantilla == 2 ? 1 : 0);
        // The side stab is heard, the neck stab is silent; the victim is the motor's partner.
        EXPECT_EQ(SonoCuchillo(), c.plantilla == 2);
        EXPECT_EQ(motor.GetPareja(), victima.get());
        // The crouched attacker walks crouched.
        EXPECT_EQ(gestor->posturas.front(), c.posturaAtacante == EL_AGACHADO ? EL_AGACHADO : EL_NORMAL);
        // The close approach (5) first unless crouched; once there, close again when the neck can be
        // reached from behind (a crouched victim's is, though the blow then goes low), else ordinary (2).
        ASSERT_EQ(gestor->aproximaciones.size(), 2u);
        // An upright attacker behind a standing victim gives 5, 5; facing it, 5, 2; a crouched
        // attacker gives 2, 2. The second order is issued when the first walk is done, and the
        // blow starts when the second is.
        EXPECT_EQ(gestor->aproximaciones[0], c.motorAtacante == 11 ? 2 : 5);
        const bool cuello = c.plantilla == 3 || c.posturaVictima == EL_AGACHADO;
        EXPECT_EQ(gestor->aproximaciones[1], cuello ? 5 : 2);
        // One more update with the animation still playing must not repeat the blow.
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(oyente.impactos.size(), 1u);
        // The animation ends: the victim is let go, the action idles.
        anim->estado = ReproductorAnim::TERMINADA;
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(accion->GetVictima(), nullptr);
        EXPECT_EQ(oyente.Cuenta(AUAcuchillar::kEventoSoltado), 1);
        EXPECT_EQ(oyente.impactos.size(), 1u);
    }
}

// Either visibility bit, the character bit or a lying posture puts the victim on the ground. The
// motor state decides just when there is no posture object: state 11 counts as ground without one,
// but not beside a normal posture.
TEST_F(AUAcuchillarPrueba, VictimaEnSuelo) {
    struct Caso {
        const char* nombre;
        uint32_t vis, personaje;
        bool conPostura;
        int32_t postura;
        uint32_t motor;
        bool enSuelo;
    };
    const Caso casos[] = {
        {"standing", 0, 0, true, EL_NORMAL, 1, false},
        {"stunned", 0x80000, 0, true, EL_NORMAL, 1, true},
        {"visibility 0x8000000", 0x8000000, 0, true, EL_NORMAL, 1, true},
        {"character bit 0x2", 0, 0x2, true, EL_NORMAL, 1, true},
        {"lying", 0, 0, true, EL_TUMBADO, 1, true},
        {"no posture, state 17", 0, 0, false, 0, 17, true},
        {"no posture, state 11", 0, 0, false, 0, 11, true},
        {"no posture, state 1", 0, 0, false, 0, 1, false},
        {"posture normal, state 11", 0, 0, true, EL_NORMAL, 11, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Bicho v("V");
        EstadoLogico el;
        el.actual = c.postura;
        v.flagsVisibilidad = c.vis;
        v.flagsPersonaje = c.personaje;
        v.estadoLogico = c.conPostura ? &el : nullptr;
        v.tipoMotor = c.motor;
        EXPECT_EQ(AUAcuchillar::VictimaEnSuelo(&v), c.enSuelo);
        // Declared after v, el is destroyed first, so the pointer is cleared before v's destructor
        // runs.
        v.estadoLogico = nullptr;
    }
    // A stunned victim back-turned: the standing attacker stabs it on the ground, from the side.
    victima->flagsVisibilidad = 0x80000;
    posturaVictima.actual = EL_TUMBADO;
    // The victim still has angle 0, which would earn a standing one the neck stab; being on the
    // ground overrides that.
    EXPECT_EQ(Llega(), AUAcuchillar::COSTADO);
    EXPECT_EQ(accion->animacion, FindIdAnimacion("CUCHILLO_ENEMIGO_EN_TIERRA"));
}

TEST_F(AUAcuchillarPrueba, RechazosNoEmpiezanLaAccion) {
    // No victim, a victim without the close-combat bit, no way there.
    struct Caso {
        const char* nombre;
        bool conVictima;
        uint32_t flagsControl;
        int respuesta;
    };
    const Caso casos[] = {
        {"no victim", false, AUAcuchillar::kBitCuerpoACuerpo, 0},
        {"no close-combat bit", true, 0, 0},
        {"unreachable", true, AUAcuchillar::kBitCuerpoACuerpo, 1},
    };
    // Each case breaks a single condition, so a refusal can be traced to it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        victima->flagsControl = c.flagsControl;
        gestor->respuesta = c.respuesta;
        unidad->estadoInterfaz.Reset();
        Ordena(19, c.conVictima ? victima.get() : nullptr);
        EXPECT_FALSE(accion->IsActiva());
        // A refused order must not leave the stab as the unit's current action, even though the
        // action object exists all along.
        EXPECT_NE(unidad->accionActual, accion);
        EXPECT_EQ(accion->gestoRetrato, 5);
        EXPECT_TRUE(oyente.impactos.empty());
        // An accepted order raises this to 1 for the approach, so a refused one has to leave it at
        // 0.
        EXPECT_EQ(cuchillo->sigueContenedor, 0);
    }
}

// A soldier keeps the close-combat bit in his interaction mask, not in flagsControl: he may be
// stabbed all the same.
TEST_F(AUAcuchillarPrueba, LaMascaraDeInteraccionDelSoldadoAdmiteElCuchillo) {
    // With this mask emptied, the interaction mask alone can admit the stab.
    victima->flagsControl = 0;
    victima->flagsA = 0x2206;
    Ordena(19, victima.get());
    EXPECT_TRUE(accion->IsActiva());
    EXPECT_EQ(unidad->accionActual, accion);
    EXPECT_TRUE(AUAcuchillar::AdmiteCuerpoACuerpo(victima.get()));
    // This is 0x2206 without 0x206, so what admits the stab is among the bits removed.
    victima->flagsA = 0x2000;
    EXPECT_FALSE(AUAcuchillar::AdmiteCuerpoACuerpo(victima.get()));
}

TEST_F(AUAcuchillarPrueba, ParadaYFallosDeLaAproximacion) {
    // Stop while approaching standing: the walk is aborted and the action ends once it stops.
    Ordena(19, victima.get(), 1);
    ASSERT_EQ(accion->estado, AUAcuchillar::APROXIMANDO);
    EXPECT_EQ(accion->correr, 1);
    // The knife is flagged from the accepted order until the action ends, when it goes back to 0.
    EXPECT_EQ(cuchillo->sigueContenedor, 1);
    Ordena(21);
    EXPECT_EQ(accion->estado, AUAcuchillar::PARANDO);
    EXPECT_EQ(gestor->abortos, 1);
    // While the walk is still in progress the action has to wait in PARANDO; it may end once the
    // manager reports PARADO.
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(accion->IsActiva());
    Tick(GestorMovimiento::PARADO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(cuchillo->sigueContenedor, 0);
    EXPECT_EQ(oyente.Cuenta(AUAcuchillar::kEventoSoltado), 1);
    // Crouched: the stop ends it at once.
    postura.actual = EL_AGACHADO;
    Ordena(19, victima.get());
    Ordena(21);
    EXPECT_FALSE(accion->IsActiva());
    postura.actual = EL_NORMAL;
    // A failed walk ends it silently; so do a victim out of action and a lost knife.
    for (int caso = 0; caso < 3; caso++) {
        SCOPED_TRACE(caso);
        Ordena(19, victima.get());
        ASSERT_TRUE(accion->IsActiva());
        if (caso == 1) victima->flagsEstado |= 0x1;
        if (caso == 2) bicho->contenido->Remove(cuchillo.get());
        // In cases 1 and 2 the walk is reported as still going, so the action can end for no other
        // reason than the victim or the knife.
        Tick(caso == 0 ? GestorMovimiento::FALLIDO : GestorMovimiento::EN_CURSO);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_TRUE(oyente.impactos.empty());
        victima->flagsEstado &= ~0x1u;
    }
}

TEST_F(AUAcuchillarPrueba, NuevaOrdenAntesDelGolpeMataIgual) {
    // A side stab whose blow frame has not come yet.
    victima->angulo = 180 * kGrado;
    ASSERT_EQ(Llega(), AUAcuchillar::COSTADO);
    oyente.impactos.clear();
    // Without named events the blow already landed inside Llega. Clearing the mark and moving the
    // blow three frames ahead makes it pending again, so the first tick below must not strike.
    accion->golpeDado = 0;
    accion->frameGolpe = anim->GetFramesJugados() + 3;
    Tick(GestorMovimiento::HECHO);
    EXPECT_TRUE(oyente.impactos.empty());
    // On the frame the blow lands, once.
    for (int i = 0; i < 4 && oyente.impactos.empty(); i++) Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(oyente.impactos.size(), 1u);
    for (int i = 0; i < 3; i++) Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(oyente.impactos.size(), 1u);
    // A replacing order (reasons 1 and 3) lands a pending blow; the action's own end does not.
    struct Caso {
        int32_t razon;
        size_t golpes;
    };
    for (const Caso& c :
         {Caso{TERMINA_ORDEN, 1}, Caso{TERMINA_ORDEN_ALT, 1}, Caso{TERMINA_PROPIA, 0}, Caso{TERMINA_MUERTE, 0}}) {
        SCOPED_TRACE(c.razon);
        ASSERT_EQ(Llega(), AUAcuchillar::COSTADO);
        oyente.impactos.clear();
        // Made pending once more, as each Llega has already struck; otherwise there would be
        // nothing left for Terminar to land.
        accion->golpeDado = 0;
        // Death, like the action's own end, drops the pending blow: the counts expected are 1, 1,
        // 0 and 0.
        accion->Terminar(c.razon);
        EXPECT_EQ(oyente.impactos.size(), c.golpes);
        EXPECT_FALSE(accion->IsActiva());
    }
    // A second stab order during the blow: the first victim gets its blow and is let go, the
    // approach to the second starts.
    Bicho otra("SOLDADO2");
    VictimaCuchillo oyente2;
    otra.compor = &oyente2;
    otra.flagsControl = AUAcuchillar::kBitCuerpoACuerpo;
    RegistraBichos(mundo, {&otra});
    ASSERT_EQ(Llega(), AUAcuchillar::COSTADO);
    oyente.eventos.clear();
    oyente.impactos.clear();
    accion->golpeDado = 0;
    // The same action object serves both victims, so it has to finish with the first before it
    // takes the second as its victim and as the motor's partner.
    Ordena(19, &otra);
    EXPECT_EQ(oyente.impactos.size(), 1u);
    EXPECT_EQ(oyente.Cuenta(AUAcuchillar::kEventoSoltado), 1);
    EXPECT_EQ(accion->estado, AUAcuchillar::APROXIMANDO);
    EXPECT_EQ(accion->GetVictima(), &otra);
    EXPECT_EQ(oyente2.Cuenta(AUAcuchillar::kEventoAtacado), 1);
    EXPECT_EQ(motor.GetPareja(), &otra);
    // The second victim is a local, so the action, its behaviour pointer and the world must all
    // let go of it before it goes out of scope.
    accion->Terminar(TERMINA_PROPIA);
    otra.compor = nullptr;
    QuitaBicho(mundo, &otra);
}

TEST_F(CuchilloConEventos, GolpeDelCostadoCuatroFramesAntesDelEvento) {
    // A fatal assertion in the helper returns from the helper alone. This wrapper stops the test
    // as well, so the first impact is not read from an empty list.
    ASSERT_NO_FATAL_FAILURE(GolpeDelCostadoTrasOchoFrames());
    EXPECT_EQ(oyente.impactos[0], TipoPlantilla(2));
}

// The demo's human set gives every knife blow a mark: no stab lands on its first tick.
class CuchilloDelDemo : public CuchilloConEventos {
protected:
    const char* Representacion() const override { return "HUMANO.ANI"; }
};

TEST_F(CuchilloDelDemo, ElCostadoGolpeaTrasSuMarca) {
    // The helper expects the mark at 12, so the demo's own set has to place its side stab there
    // too.
    ASSERT_NO_FATAL_FAILURE(GolpeDelCostadoTrasOchoFrames());
    EXPECT_EQ(oyente.impactos[0], TipoPlantilla(2));
    for (const char* nombre : {"CUCHILLO_CUELLO", "CUCHILLO_ENEMIGO_EN_TIERRA"}) {
        SCOPED_TRACE(nombre);
        const int32_t id = FindIdAnimacion(nombre);
        ASSERT_TRUE(bicho->HasAnimacionParam(id));
        // With the blow four frames ahead of its mark, a mark at 4 would mean frame 0 and a strike
        // on the first tick; anything greater leaves at least one frame to play.
        EXPECT_GT(bicho->FindPuntoAnimacion(id, nullptr), 4);
    }
}

// Bit 0x80 of word 11 shows whether the attacker carries a knife, worked out from its contents at
// each call.
TEST_F(AUAcuchillarPrueba, MarcaDeCuchilloEnElEstado) {
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_TRUE(e.GetPalabra(11) & 0x80);
    bicho->contenido->Remove(cuchillo.get());
    // A fresh state, so that the bit set by the first call cannot linger and hide a failure.
    EstadoInterfazUnidad sin;
    accion->AplicaRepresentacion(sin);
    EXPECT_FALSE(sin.GetPalabra(11) & 0x80);
}

TEST_F(AUAcuchillarPrueba, BloqueGuardadoYDanado) {
    victima->angulo = 180 * kGrado;
    ASSERT_EQ(Llega(), AUAcuchillar::COSTADO);
    // Chosen by hand so that the round trip proves both fields are stored: without them, correr
    // would be 0 after an ordinary order.
    accion->frameGolpe = 8;
    accion->correr = 1;
    const auto bytes = GrabaCuchillo(*accion);
    {
        AUAcuchillar otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.GetVictima(), victima.get());
        EXPECT_EQ(otra.estado, AUAcuchillar::COSTADO);
        EXPECT_EQ(otra.frameGolpe, 8);
        EXPECT_EQ(otra.correr, 1);
        EXPECT_EQ(otra.golpeDado, 1);
        EXPECT_EQ(otra.animacion, FindIdAnimacion("CUCHILLO_COSTADO"));
        // Saving the loaded copy must reproduce the same bytes, which also exposes a field that
        // was read but not kept.
        EXPECT_EQ(GrabaCuchillo(otra), bytes);
    }
    // The 16-byte block closes the save; its padding is zero.
    ASSERT_GE(bytes.size(), 16u);
    const size_t b = bytes.size() - 16;
    // The gaps are at offsets 2, 3 and 9 to 11 of the block. They must hold zeros, or equal
    // actions could save different bytes.
    for (size_t i : {b + 2, b + 3, b + 9, b + 10, b + 11}) EXPECT_EQ(bytes[i], 0) << i;
    // The offset of the state is found by saving again with another state and taking the first
    // byte that differs. That works while the states are small numbers stored low byte first. The
    // check on est + 4 confirms that the field lies before the closing block.
    accion->estado = AUAcuchillar::CUELLO;
    const auto otroEstado = GrabaCuchillo(*accion);
    accion->estado = AUAcuchillar::COSTADO;
    ASSERT_EQ(otroEstado.size(), bytes.size());
    size_t est = 0;
    while (est < bytes.size() && bytes[est] == otroEstado[est]) est++;
    ASSERT_LE(est + 4, b);
    auto conEstado = [&](int32_t e) {
        auto v = bytes;
        std::memcpy(&v[est], &e, 4);
        return v;
    };
    // One byte short, so the closing block cannot be read whole.
    auto sinFinal = bytes;
    sinFinal.pop_back();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    // The last case loads intact bytes and fails because the loop first takes the victim out of
    // the world. It comes last because the victim is not registered again until the loop is over.
    const Caso casos[] = {
        {"state 7", conEstado(7)}, {"state -1", conEstado(-1)}, {"cut short", sinFinal}, {"victim gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!std::strcmp(c.nombre, "victim gone")) QuitaBicho(mundo, victima.get());
        AUAcuchillar otra;
        auto r = Lector(c.datos);
        // A failed load returns 1 and leaves the action empty, with no creature, no victim, state
        // 0 and animation -1, rather than half filled.
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.bicho, nullptr);
        EXPECT_EQ(otra.GetVictima(), nullptr);
        EXPECT_EQ(otra.estado, 0);
        EXPECT_EQ(otra.animacion, -1);
    }
    // The victim is registered again so that the action ends with it present in the world.
    RegistraBichos(mundo, {victima.get()});
    accion->Terminar(TERMINA_PROPIA);
    // An idle action without a victim saves and loads.
    AUAcuchillar libre;
    ASSERT_EQ(libre.Init(nullptr), 0);
    const auto vacio = GrabaCuchillo(libre);
    AUAcuchillar otra;
    auto r = Lector(vacio);
    // Having no victim is accepted when none was saved, unlike the case above, where a saved
    // victim could not be found.
    EXPECT_EQ(otra.SerializaDatos(0, r.get()), 0);
}
