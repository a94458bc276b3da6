// The gunner and the static-weapon operator: the weapon taken at the first tick, the target test by
// distance and zone, the 5-degree aim, the firing cycle and the report of an enemy given up, the
// close enemy fought on foot, the noises, the kind that ends the action, the gunner's run to his
// gun, the lookout's order passed on, and the saved block.
#include "SoldadoPatio.h"

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Disparo/Disparador.h"
#include "comun/StreamsGrabacion.h"

#include <cstring>
#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// 5 degrees as a binary angle.
constexpr uint32_t kCincoGrados = 59652323u;
constexpr uint32_t kReposo = 0x40000000u;

// A weapon that keeps the messages the soldier sends it.
struct ArmaEscucha : Compor {
    struct Orden {
        int32_t codigo = 0;
        uint32_t rumbo = 0;
        float valor = 0;
        float x = 0, y = 0;
    };
    void Mensaje(int32_t evento, intptr_t parametro) override {
        Orden o;
        o.codigo = evento;
        const auto* bytes = reinterpret_cast<const unsigned char*>(parametro);
        if (evento == 25 && bytes) std::memcpy(&o.rumbo, bytes, 4), std::memcpy(&o.valor, bytes + 4, 4);
        if (evento == 24 && bytes) std::memcpy(&o.x, bytes, 4), std::memcpy(&o.y, bytes + 4, 4);
        ordenes.push_back(o);
    }
    int Cuenta(int32_t codigo) const {
        int n = 0;
        for (const Orden& o : ordenes) n += o.codigo == codigo;
        return n;
    }
    const Orden* Ultima(int32_t codigo) const {
        for (auto it = ordenes.rbegin(); it != ordenes.rend(); ++it)
            if (it->codigo == codigo) return &*it;
        return nullptr;
    }
    std::vector<Orden> ordenes;
};

class ArmaEstaticaSoldado : public SoldadoPatio {
protected:
    void SetUp() override {
        SoldadoPatio::SetUp();
        RegistraBichos(mundo, {&arma});
        Situa(arma, 100, 100);
        arma.angulo = kReposo;
        arma.compor = &escucha;
    }
    void TearDown() override {
        arma.compor = nullptr;
        arma.datosTipo = nullptr;
        b.dentroDe = nullptr;
        SoldadoPatio::TearDown();
    }
    // A seated operator after his first ticks: at rest, idle (96).
    void OperadorSentado() {
        s.modo = CAS::MSA_INICIO;
        s.rol = CAS::ROL_CONDUCTOR_ARMA_ESTATICA;
        b.dentroDe = &arma;
        s.Update();
        Olvida();
        ASSERT_TRUE(EnAccion(30));
        ASSERT_EQ(s.fase, 101);
        s.ActualizaAccion();
        ASSERT_EQ(s.fase, 96);
        escucha.ordenes.clear();
    }
    // Whatever his senses took in on a full tick.
    void Olvida() {
        sen->pendientes.Clear();
        sen->nuevoEstimulo = sen->nuevoEstimuloTick = sen->releer = 0;
    }
    // The enemy seen this tick at a place.
    void VeEnemigo(float x, float y) {
        Situa(otro, x, y);
        PonEstimulo(4, Punto(x, y), &otro);
    }

    Bicho arma{"CANION9"};
    ArmaEscucha escucha;
};

} // namespace

TEST_F(ArmaEstaticaSoldado, ElPuestoEsLoQueUsaEnSuPrimerTickYSinNadaEsUnSoldadoCorriente) {
    struct Caso {
        int32_t rol;
        bool sentado;
        int32_t accion;
    } casos[] = {{CAS::ROL_ARTILLERO, true, 28},
                 {CAS::ROL_CONDUCTOR_ARMA_ESTATICA, true, 30},
                 {CAS::ROL_ARTILLERO, false, 0},
                 {CAS::ROL_CONDUCTOR_ARMA_ESTATICA, false, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rol * 10 + c.sentado);
        s.modo = CAS::MSA_INICIO;
        s.rol = c.rol;
        RefSegura::Reset(&s.armaEstatica);
        b.dentroDe = c.sentado ? &arma : nullptr;
        s.Update();
        if (c.sentado) {
            EXPECT_TRUE(EnAccion(c.accion));
            EXPECT_EQ(GetObjetivo<Bicho>(s.armaEstatica), &arma);
            EXPECT_EQ(s.anguloReposoArma, kReposo);
            EXPECT_EQ(s.rol, c.rol);
        } else {
            EXPECT_EQ(s.rol, -1);
            EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        }
    }
}

TEST_F(ArmaEstaticaSoldado, ElObjetivoDelArmaSeJuzgaPorDistanciaYZona) {
    DatosEspecificos datos;
    RefSegura::Set(&s.armaEstatica, &arma);
    EXPECT_EQ(s.TestObjetivoArma(nullptr), 0);
    struct Caso {
        float x, y;
        bool zona;
        int32_t esperado;
    } casos[] = {
        {250, 100, false, 1}, // exactly 150 away: a target
        {249, 100, false, 2}, // nearer: fought on foot
        {100, 400, false, 1}, // no zone record: anywhere counts as inside
        {250, 100, true, 1},  // ahead, inside the zone
        {100, 400, true, 3},  // far but outside the zone
        {100, 200, true, 2},  // near and outside: nearness first
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " zona " << c.zona);
        Situa(otro, c.x, c.y);
        datos.zona = ZonaBicho();
        if (c.zona) datos.zona.Init(arma.pos, 0u - 0x20000000u, 0x20000000u); // 45 degrees either side of east
        arma.datosTipo = &datos;
        EXPECT_EQ(s.TestObjetivoArma(&otro), c.esperado);
    }
    RefSegura::Reset(&s.armaEstatica);
    Situa(otro, 400, 100);
    EXPECT_EQ(s.TestObjetivoArma(&otro), 0) << "no weapon: nothing to fire";
}

TEST_F(ArmaEstaticaSoldado, CincoGradosJustosCuentanComoApuntado) {
    RefSegura::Set(&s.armaEstatica, &arma);
    struct Caso {
        uint32_t angulo;
        bool gira;
    } casos[] = {{0, false},
                 {kCincoGrados, false},
                 {0u - kCincoGrados, false},
                 {kCincoGrados + 1, true},
                 {0u - kCincoGrados - 1, true},
                 {0x80000000u, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.angulo);
        escucha.ordenes.clear();
        b.angulo = c.angulo;
        s.armaApuntada = 7;
        s.ApuntaArmaA(Punto(400, 100)); // due east: heading 0
        EXPECT_EQ(s.armaApuntada, c.gira ? 0 : 1);
        ASSERT_EQ(escucha.Cuenta(25), c.gira ? 1 : 0);
        if (c.gira) {
            EXPECT_EQ(escucha.ordenes[0].rumbo, 0u);
            EXPECT_EQ(escucha.ordenes[0].valor, 2000.0f);
        }
    }
}

// An enemy at exactly 150 from the weapon is aimed at and fired at in the tick he is seen; while he
// stays in sight the weapon fires again after 40 ticks; once he is gone the weapon waits 50 ticks,
// reports him and goes back to rest.
TEST_F(ArmaEstaticaSoldado, UnEnemigoAJusto150RecibeFuegoHastaQueSeVa) {
    OperadorSentado();
    b.angulo = 0;
    VeEnemigo(250, 100);
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 98);
    EXPECT_EQ(escucha.Cuenta(25), 0) << "already facing him";
    ASSERT_EQ(escucha.Cuenta(24), 1);
    EXPECT_EQ(escucha.Ultima(24)->x, 250.0f);
    EXPECT_NE(sen->opciones & 0x2, 0);
    EXPECT_EQ(s.objetivoArmaVisto.GetBicho(), &otro);

    for (int i = 0; i < 40; ++i) {
        VeEnemigo(250, 100);
        s.ActualizaAccion();
        ASSERT_TRUE(EnAccion(30));
    }
    EXPECT_EQ(s.fase, 99);
    EXPECT_EQ(sen->opciones & 0x2, 0) << "the firing mark goes with phase 98";
    VeEnemigo(250, 100);
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 97);
    VeEnemigo(250, 100);
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 98);
    EXPECT_EQ(escucha.Cuenta(24), 2);

    // Out of sight: the countdown after the shot, then the wait, the report and the rest angle.
    Olvida();
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 99);
    for (int i = 0; i < 39; ++i) s.ActualizaAccion();
    EXPECT_EQ(s.fase, 99);
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 100);
    for (int i = 0; i < 49; ++i) s.ActualizaAccion();
    EXPECT_EQ(s.fase, 100);
    EXPECT_EQ(s.objetivoArmaVisto.GetBicho(), &otro);
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 101);
    EXPECT_TRUE(s.objetivoArmaVisto.IsVacio()) << "reported once";
    ASSERT_NE(escucha.Ultima(25), nullptr);
    EXPECT_EQ(escucha.Ultima(25)->rumbo, kReposo);
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 96);
    EXPECT_EQ(escucha.Cuenta(24), 2);
}

// Turned away, he turns the weapon and waits; he fires once the weapon (and he with it) faces the
// enemy.
TEST_F(ArmaEstaticaSoldado, ApartadoGiraElArmaYDisparaAlEncararlo) {
    OperadorSentado();
    b.angulo = 0x40000000u;
    VeEnemigo(400, 100);
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 100);
    EXPECT_EQ(s.armaApuntada, 0);
    ASSERT_EQ(escucha.Cuenta(25), 1);
    EXPECT_EQ(escucha.Ultima(25)->rumbo, 0u);
    EXPECT_EQ(escucha.Cuenta(24), 0);
    b.angulo = kCincoGrados; // the weapon has turned
    VeEnemigo(400, 100);
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 98);
    EXPECT_EQ(escucha.Cuenta(24), 1);
}

// Too close, or outside the zone: the weapon is left (message 26, not while still walking to it)
// and he turns to fight on foot.
TEST_F(ArmaEstaticaSoldado, UnEnemigoCercaOFueraDeZonaSeCombateAPie) {
    DatosEspecificos datos;
    datos.zona.Init(arma.pos, 0u - 0x20000000u, 0x20000000u);
    arma.datosTipo = &datos;
    struct Caso {
        float x, y;
        uint32_t rumbo;
    } casos[] = {{200, 100, 0u}, {100, 600, 0x40000000u}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.y);
        b.flagsEstado &= ~0x4000u;
        OperadorSentado();
        b.angulo = 0x80000000u;
        VeEnemigo(c.x, c.y);
        s.ActualizaAccion();
        EXPECT_FALSE(EnAccion(30));
        EXPECT_EQ(escucha.Cuenta(26), 1);
        EXPECT_EQ(escucha.Cuenta(24), 0);
        EXPECT_EQ(b.angulo, c.rumbo);
        EXPECT_NE(b.flagsEstado & 0x4000u, 0u);
        b.dentroDe = nullptr;
    }
    // Still on his way to the weapon he does not tell it he leaves.
    escucha.ordenes.clear();
    b.dentroDe = nullptr;
    s.flags |= CAS::FL_PUEDE_SALIR;
    RefSegura::Set(&s.armaEstatica, &arma);
    ASSERT_TRUE(s.IniciaAccionSimple(30));
    ASSERT_EQ(s.fase, 95);
    gm->estadoForzado = GM::EN_CURSO;
    VeEnemigo(200, 100);
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(30));
    EXPECT_EQ(escucha.Cuenta(26), 0);
}

TEST_F(ArmaEstaticaSoldado, LosRuidosNoGiranElArmaMientrasVaHaciaElla) {
    struct Caso {
        int32_t tipo;
        bool giraAndando;
    } casos[] = {{25, false}, {27, false}, {28, false}, {26, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Walking to the weapon.
        escucha.ordenes.clear();
        b.dentroDe = nullptr;
        b.angulo = 0;
        s.flags |= CAS::FL_PUEDE_SALIR;
        RefSegura::Set(&s.armaEstatica, &arma);
        ASSERT_TRUE(s.IniciaAccionSimple(30));
        ASSERT_EQ(s.fase, 95);
        gm->estadoForzado = GM::EN_CURSO;
        PonEstimulo(c.tipo, Punto(100, 500));
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, c.giraAndando ? 102 : 95);
        EXPECT_EQ(escucha.Cuenta(25), c.giraAndando ? 1 : 0);

        // Seated and idle, every noise turns it toward the noise, unless he hears none.
        b.dentroDe = &arma;
        for (uint8_t oye : {1, 0}) {
            s.escuchaSonidos = oye;
            ASSERT_TRUE(s.IniciaAccionSimple(30));
            s.ActualizaAccion();
            ASSERT_EQ(s.fase, 96);
            escucha.ordenes.clear();
            PonEstimulo(c.tipo, Punto(100, 500));
            s.ActualizaAccion();
            EXPECT_EQ(s.fase, oye ? 102 : 96);
            ASSERT_EQ(escucha.Cuenta(25), oye);
            if (oye) {
                EXPECT_EQ(escucha.Ultima(25)->rumbo, 0x40000000u);
            }
        }
        s.escuchaSonidos = 1;
    }
    // The turn toward a noise lasts 50 ticks, then the weapon waits 50 and goes back to rest.
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 96);
    PonEstimulo(27, Punto(100, 500));
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 102);
    for (int i = 0; i < 48; ++i) s.ActualizaAccion();
    EXPECT_EQ(s.fase, 102);
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 100);
}

// The kind that says a creature is out of the picture ends the action only about the enemy aimed at
// in the tick before; about anyone else, or no one, he stays at the weapon.
TEST_F(ArmaEstaticaSoldado, ElTipoUnoSobreSuObjetivoTerminaLaAccion) {
    Bicho tercero{"TERCERO9"};
    RegistraBichos(mundo, {&tercero});
    Situa(tercero, 600, 600);
    OperadorSentado();
    b.angulo = 0;
    auto hastaDisparar = [&] {
        ASSERT_TRUE(s.IniciaAccionSimple(30));
        Olvida();
        s.ActualizaAccion();
        ASSERT_EQ(s.fase, 96);
        VeEnemigo(400, 100);
        s.ActualizaAccion();
        ASSERT_EQ(s.fase, 98);
    };
    for (Bicho* quien : {&tercero, static_cast<Bicho*>(nullptr)}) {
        hastaDisparar();
        PonEstimulo(1, Punto(600, 600), quien);
        s.ActualizaAccion();
        EXPECT_TRUE(EnAccion(30));
        EXPECT_EQ(s.fase, 99);
        EXPECT_EQ(sen->pendientes.GetNumElementos(), 1);
    }
    hastaDisparar();
    PonEstimulo(1, Punto(400, 100), &otro);
    s.ActualizaAccion();
    // Ended: the stimulus is dropped and his own routine puts him back at the weapon, at rest.
    EXPECT_EQ(sen->pendientes.GetNumElementos(), 0);
    EXPECT_TRUE(EnAccion(30));
    EXPECT_EQ(s.fase, 101);
    QuitaBicho(mundo, &tercero);
}

TEST_F(ArmaEstaticaSoldado, ElArtilleroCorreASuCanonLoPoneEnReposoYEspera) {
    s.rol = CAS::ROL_ARTILLERO;
    b.dentroDe = &arma;
    s.Update();
    Olvida();
    ASSERT_TRUE(EnAccion(28));
    EXPECT_EQ(s.fase, 0);

    // Off his gun (after a fight), his station is taken again through the run to it.
    b.dentroDe = nullptr;
    ASSERT_TRUE(s.IniciaAccionSimple(28));
    ASSERT_TRUE(EnAccion(29));
    EXPECT_EQ(s.fase, 92);
    EXPECT_EQ(gm->bichoDestino, &arma);
    EXPECT_EQ(gm->corre, 1);
    EXPECT_EQ(gm->velocidadOrden, 5.5f);
    EXPECT_EQ(gm->flagsOrden, 1);
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 92);
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 94);
    b.dentroDe = &arma; // seated
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 93);
    EXPECT_EQ(escucha.Cuenta(25), 0);
    s.ActualizaAccion();
    ASSERT_EQ(escucha.Cuenta(25), 1);
    EXPECT_EQ(escucha.Ultima(25)->rumbo, kReposo);
    EXPECT_EQ(escucha.Ultima(25)->valor, 2000.0f);
    EXPECT_TRUE(EnAccion(28));

    // A run that fails sends him to look round.
    b.dentroDe = nullptr;
    ASSERT_TRUE(s.IniciaAccionSimple(29));
    ASSERT_EQ(s.fase, 92);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_SCRIPT);
    EXPECT_EQ(s.instruccion, 21);
}

// The lookout's order reaches the gun the soldier sits at, unless he is dead or out of action.
TEST_F(ArmaEstaticaSoldado, LaOrdenDelVigiaPasaAlCanonQueOcupa) {
    s.rol = CAS::ROL_ARTILLERO;
    b.dentroDe = &arma;
    s.Update();
    const PosMundo p = Punto(700, 300);
    s.Mensaje(24, reinterpret_cast<intptr_t>(&p));
    ASSERT_EQ(escucha.Cuenta(24), 1);
    EXPECT_EQ(escucha.Ultima(24)->x, 700.0f);
    EXPECT_EQ(escucha.Ultima(24)->y, 300.0f);
    s.flags |= CAS::FL_ATONTADO;
    s.Mensaje(24, reinterpret_cast<intptr_t>(&p));
    EXPECT_EQ(escucha.Cuenta(24), 1);
    s.flags &= ~CAS::FL_ATONTADO;
    b.dentroDe = nullptr;
    s.Mensaje(24, reinterpret_cast<intptr_t>(&p));
    EXPECT_EQ(escucha.Cuenta(24), 1) << "sitting at nothing, the order goes nowhere";
}

TEST_F(ArmaEstaticaSoldado, ElArmaSuObjetivoYSuPuntoVuelvenEnterosEnElBloque) {
    OperadorSentado();
    b.angulo = 0;
    VeEnemigo(400, 100);
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 98);
    s.posArmaEstatica = Punto(5, 6);
    s.ticksArma = 33;
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    CAS c;
    auto l = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, l.get()), 0) << l->GetError();
    EXPECT_EQ(c.accion, 30);
    EXPECT_EQ(c.fase, 98);
    EXPECT_EQ(GetObjetivo<Bicho>(c.armaEstatica), &arma);
    EXPECT_EQ(c.anguloReposoArma, kReposo);
    EXPECT_EQ(c.objetivoArma.GetBicho(), &otro);
    EXPECT_EQ(c.objetivoArmaVisto.GetPosicion().x, 400.0f);
    EXPECT_EQ(c.posArmaEstatica.y, 6.0f);
    EXPECT_EQ(c.posArmaEstatica.poligono, suelo);
    EXPECT_EQ(c.ticksArma, 33);
    EXPECT_EQ(c.armaApuntada, 1);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(c.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    c.Detach();
}

// Started with a point while his own weapon is still raised, the start waits for it to come down
// and then turns the static weapon to that point.
TEST_F(ArmaEstaticaSoldado, ElPuntoDadoSobreviveALaEsperaDelArmaPropia) {
    OperadorSentado();
    b.angulo = 0;
    s.GetDisparador()->levantada = 1;
    ASSERT_TRUE(s.IniciaAccionPos(30, Punto(100, 700)));
    ASSERT_EQ(s.modo, CAS::MSA_ESPERA_ARMA);
    EXPECT_EQ(s.posArmaEstatica.y, 700.0f);
    EXPECT_EQ(escucha.Cuenta(25), 0);
    s.GetDisparador()->levantada = 0;
    s.EjecutaCambioPendiente();
    ASSERT_TRUE(EnAccion(30));
    EXPECT_EQ(s.fase, 102);
    ASSERT_EQ(escucha.Cuenta(25), 1);
    EXPECT_EQ(escucha.Ultima(25)->rumbo, 0x40000000u);
}

// Held at his place and facing an enemy he sees with his own weapon up, an operator hands a valid
// target to the static weapon (turned to the enemy's place, once his own weapon is down) where
// anyone else fires himself; a target too close stays his own.
TEST_F(ArmaEstaticaSoldado, AlAvistarElOperadorPasaElObjetivoASuArma) {
    struct Caso {
        int32_t rol;
        float x;
        int32_t accion;
    } casos[] = {
        {CAS::ROL_CONDUCTOR_ARMA_ESTATICA, 400, 30}, {CAS::ROL_CONDUCTOR_ARMA_ESTATICA, 200, 12}, {-1, 400, 12}};
    b.dentroDe = &arma;
    RefSegura::Set(&s.armaEstatica, &arma);
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.rol << " " << c.x);
        s.rol = c.rol;
        b.angulo = 0;
        Situa(otro, c.x, 100);
        vista.percibidos.clear();
        vista.percibidos.emplace_back();
        RefSegura::Set(&vista.percibidos.back().ref, &otro);
        s.GetDisparador()->levantada = 1;
        Objetivo enemigo;
        enemigo.SetBichoPos(&otro, Punto(c.x, 100));
        s.IniciaAvistar(enemigo);
        if (c.accion == 30) {
            // His own weapon comes down first.
            ASSERT_EQ(s.modo, CAS::MSA_ESPERA_ARMA);
            EXPECT_EQ(s.accionPendiente, 30);
            s.GetDisparador()->levantada = 0;
            s.EjecutaCambioPendiente();
            EXPECT_EQ(s.fase, 102);
            EXPECT_EQ(s.posArmaEstatica.x, 400.0f);
        }
        EXPECT_TRUE(EnAccion(c.accion));
        vista.percibidos.clear();
        s.GetDisparador()->levantada = 0;
        s.SalModo(1);
        s.modo = CAS::MSA_POR_DEFECTO;
    }
}
