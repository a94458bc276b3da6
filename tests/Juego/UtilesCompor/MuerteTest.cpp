// The death component: the starting life, a cable's fatal impacts, half-life damage, delayed
// impacts, the vital states, burning, revival, the killer a body keeps and the saved block.
#include "Juego/UtilesCompor/Muerte.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "comun/StreamsGrabacion.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

namespace {

class MuertePrueba : public ::testing::Test {
protected:
    void SetUp() override {
        anteriores = g_ParametrosGlobales;
        g_ParametrosGlobales = nullptr; // every multiplier 1
        dificultad = GetEstadoPartida().dificultad;
    }
    void TearDown() override {
        g_ParametrosGlobales = anteriores;
        GetEstadoPartida().dificultad = dificultad;
    }
    RegistroImpacto Impacto(int32_t tipo, int32_t modo, int32_t cantidad) {
        plantilla.datos.tipo = tipo;
        plantilla.datos.modoDano = modo;
        plantilla.datos.cantidad = cantidad;
        RegistroImpacto i;
        i.plantilla = &plantilla;
        return i;
    }

    ParametrosGlobales* anteriores = nullptr;
    int32_t dificultad = 0;
    PlantillaOrden plantilla;
    Bicho soldado{"SOLDADO"};
    Muerte m;
};

TEST_F(MuertePrueba, VidaCeroEnLosDatosDaCien) {
    soldado.bandoOriginal = soldado.bando = BANDO_ALEMAN;
    ASSERT_EQ(m.SetBicho(&soldado), 0);
    EXPECT_EQ(soldado.vidaMaxima, 100);
    EXPECT_EQ(soldado.vida, 100);
    Bicho fuerte("FUERTE");
    fuerte.vidaMaxima = 250;
    Muerte otra;
    otra.SetBicho(&fuerte);
    EXPECT_EQ(fuerte.vida, 250);
}

TEST_F(MuertePrueba, MedioVidaDosVecesMataYNadaDespues) {
    m.SetBicho(&soldado);
    m.RecibeImpacto(Impacto(0, DANO_MITAD, 0));
    m.Update();
    EXPECT_EQ(soldado.vida, 50);
    m.RecibeImpacto(Impacto(0, DANO_MITAD, 0));
    m.Update();
    EXPECT_EQ(soldado.vida, 0);
    // The standing fall lasts one frame without a model: dead on the next tick.
    EXPECT_EQ(m.estadoVital, Muerte::MURIENDO);
    m.Update();
    EXPECT_EQ(m.GetEstado(), Muerte::kImpactoTerminado);
    // Once dead, nothing brings the life back or below 0.
    m.RecibeImpacto(Impacto(0, DANO_RESTA, -40));
    m.Update();
    EXPECT_EQ(soldado.vida, 0);
}

TEST_F(MuertePrueba, EnCableCualquierImpactoFueraDeLaListaMata) {
    m.SetBicho(&soldado);
    soldado.tipoMotor = 3; // crossing a cable
    struct Caso {
        int32_t impacto;
        int32_t vida, tipoMuerte;
    };
    // The fixed kinds keep their own death and damage; any other kills on the cable.
    const Caso casos[] = {{0, 0, 5}, {5, 0, 5}, {99, 0, 5}, {3, 90, 1}, {13, 90, 13}, {24, 90, 23}, {11, 90, 20}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.impacto);
        int32_t tipo = -1;
        EXPECT_EQ(m.CalculaDanio(Impacto(c.impacto, DANO_RESTA, 10), &tipo), c.vida);
        EXPECT_EQ(tipo, c.tipoMuerte);
    }
    soldado.tipoMotor = 1;
    int32_t tipo = -1;
    EXPECT_EQ(m.CalculaDanio(Impacto(0, DANO_RESTA, 10), &tipo), 90);
    EXPECT_EQ(tipo, 0);
}

TEST_F(MuertePrueba, LasFormasDeLaPosturaHeridaCaidaYCuerpo) {
    // Kinds 0 and 22 take the hurt, dying and lying forms of the owner's logical posture; one
    // without a posture record falls as a standing one, by one of the three standing falls.
    struct Caso {
        int32_t postura; // -1: no posture record
        int32_t impacto;
        const char* herido;
        const char* muere; // null: one of the standing falls
    };
    const Caso casos[] = {{-1, 0, "HERIDO", nullptr},
                          {EL_NORMAL, 22, "ELECTROCUTADO_HERIDO", nullptr},
                          {EL_ARRODILLADO, 0, "ARROD_HERIDO", "ARROD_MORIR"},
                          {EL_TUMBADO, 22, "ELECTROCUTADO_HERIDO", "TUMBADO_MORIR"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.postura * 100 + c.impacto);
        Bicho b("SOLDADO");
        EstadoLogico el;
        el.Init(nullptr);
        el.SetBicho(&b);
        el.actual = c.postura < 0 ? EL_NORMAL : c.postura;
        if (c.postura >= 0) b.estadoLogico = &el;
        Muerte d;
        d.Init(nullptr, true);
        d.SetBicho(&b);
        d.RecibeImpacto(Impacto(c.impacto, DANO_RESTA, 10));
        d.Update();
        ASSERT_EQ(d.estadoVital, Muerte::HERIDO);
        EXPECT_EQ(d.animMuerte, FindIdAnimacion(c.herido));
        d.Update();
        d.RecibeImpacto(Impacto(c.impacto, DANO_MATA, 0));
        d.Update();
        ASSERT_EQ(d.estadoVital, Muerte::MURIENDO);
        const int32_t caida = d.animMuerte;
        if (c.muere)
            EXPECT_EQ(caida, FindIdAnimacion(c.muere));
        else
            EXPECT_TRUE(caida == FindIdAnimacion("MUERTO") || caida == FindIdAnimacion("MUERTO2") ||
                        caida == FindIdAnimacion("MUERTO3"));
        for (int t = 0; t < 3 && d.estadoVital != Muerte::MUERTO; t++) d.Update();
        ASSERT_EQ(d.estadoVital, Muerte::MUERTO);
        // Each fall has its still form; but with no floor under the body to slide on to where the
        // fall ends, the fall is forgotten and the body keeps what it played.
        EXPECT_GE(EstadoLogico::GetDatoClave(caida), 0);
        d.Update();
        EXPECT_EQ(d.animMuerte, -1);
    }
}

TEST_F(MuertePrueba, ElImpactoEsperaSuRetardoYLaHeridaSeCuraSola) {
    ASSERT_EQ(m.Init(nullptr, true), 0);
    m.SetBicho(&soldado);
    soldado.tipoMotor = 8; // falling: kind 7, hurt without pausing
    RegistroImpacto i = Impacto(0, DANO_RESTA, 30);
    i.retardo = 2;
    m.RecibeImpacto(i);
    EXPECT_EQ(m.GetEstado(), Muerte::kGolpeado);
    // The delay runs down to 0 and the life changes on the tick after.
    for (int t = 0; t < 2; t++) {
        m.Update();
        EXPECT_EQ(soldado.vida, 100) << t;
    }
    m.Update();
    EXPECT_EQ(soldado.vida, 70);
    EXPECT_EQ(m.estadoVital, Muerte::HERIDO);
    EXPECT_EQ(m.GetEstadoVida(), 1);
    // The reaction lasts its animation (one frame without a model), then the owner is well again.
    EXPECT_EQ(m.cuentaAnim, 0);
    m.Update();
    EXPECT_EQ(m.estadoVital, Muerte::VIVO);
    EXPECT_EQ(m.ConsumeEstado(), Muerte::kImpactoTerminado);
    EXPECT_EQ(m.ConsumeEstado(), Muerte::kSinNovedad);
}

TEST_F(MuertePrueba, HeridoSeReiniciaPeroMoribundoNo) {
    m.Init(nullptr, true);
    m.SetBicho(&soldado);
    soldado.tipoMotor = 8;
    m.RecibeImpacto(Impacto(0, DANO_RESTA, 10));
    m.Update();
    ASSERT_EQ(m.estadoVital, Muerte::HERIDO);
    ASSERT_EQ(m.cuentaAnim, 0); // recovers on the next tick
    // A second wound starts the reaction again, so the owner is still hurt after that tick.
    m.RecibeImpacto(Impacto(0, DANO_RESTA, 10));
    m.Update();
    EXPECT_EQ(soldado.vida, 80);
    EXPECT_EQ(m.estadoVital, Muerte::HERIDO);
    m.Update();
    EXPECT_EQ(m.estadoVital, Muerte::VIVO);

    // A fatal knife: dying, down, then dead once its animation ends; further hits change nothing.
    soldado.tipoMotor = 1;
    m.RecibeImpacto(Impacto(3, DANO_MATA, 0));
    EXPECT_TRUE(soldado.flagsEstado & 0x20);
    m.Update();
    EXPECT_EQ(soldado.vida, 0);
    EXPECT_EQ(m.estadoVital, Muerte::MURIENDO);
    EXPECT_EQ(m.tipoMuerte, 1);
    const int32_t cuenta = m.cuentaAnim;
    m.RecibeImpacto(Impacto(3, DANO_MATA, 0));
    EXPECT_EQ(m.GetEstado(), Muerte::kGolpeado);
    EXPECT_EQ(m.estadoVital, Muerte::MURIENDO);
    EXPECT_EQ(m.cuentaAnim, cuenta);
    EXPECT_EQ(m.GetEstadoVida(), 2);
    for (int t = 0; t < 4 && m.estadoVital != Muerte::MUERTO; t++) m.Update();
    EXPECT_EQ(m.estadoVital, Muerte::MUERTO);
    EXPECT_EQ(soldado.flagsEstado & 0x21u, 0x01u);
    EXPECT_EQ(m.cuentaRestos, 50);
    EXPECT_EQ(m.GetEstado(), Muerte::kImpactoTerminado);
}

// Killed by a blast: dying while the motor flies; once it lands, the lying form of the motor's
// explosion animation, then dead. A motor lying in no explosion animation leaves the death
// animation as it was.
TEST_F(MuertePrueba, LaMuertePorExplosionAcabaTendidaAlAcabarElVuelo) {
    struct MotorVuelo : Motor {
        intptr_t IsCongelado(const ArgsMotor&) override { return aterrizado; }
        int32_t GetAnimacionEstado() const override { return animacion; }
        int aterrizado = 0;
        int32_t animacion = -1;
    };
    const struct {
        const char* vuelo;
        const char* tendido;
    } casos[] = {{"EXPLOSION_0", "EXPLOSION_0_QUIETO"}, {"EXPLOSION_2", "EXPLOSION_2_QUIETO"}, {"MUERTO", nullptr}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.vuelo);
        Bicho b("VOLADO");
        MotorVuelo motor;
        motor.animacion = FindIdAnimacion(caso.vuelo);
        ASSERT_GE(motor.animacion, 0);
        b.motor = &motor;
        Muerte d;
        d.Init(nullptr, true);
        d.SetBicho(&b);
        d.RecibeImpacto(Impacto(8, DANO_MATA, 0));
        ASSERT_EQ(d.tipoMuerte, 12);
        for (int t = 0; t < 5; t++) d.Update();
        EXPECT_EQ(d.estadoVital, Muerte::MURIENDO);
        const int32_t antes = d.animMuerte;
        motor.aterrizado = 1;
        d.Update();
        EXPECT_EQ(d.estadoVital, Muerte::MUERTO);
        EXPECT_EQ(d.animMuerte, caso.tendido ? FindIdAnimacion(caso.tendido) : antes);
        b.motor = nullptr;
    }
}

TEST_F(MuertePrueba, QuienArdeHuyeYSoloAlLlegarPierdeLaVida) {
    // A manager whose order runs until the test says it is done.
    struct GestorPrueba : GestorMovimiento {
        int32_t GetEstado() const override { return dado; }
        int32_t dado = EN_CURSO;
    } gestor;
    m.Init(nullptr, true);
    m.SetBicho(&soldado);
    m.SetGestorMovimiento(&gestor);
    soldado.pos[0] = 10.0f;
    PosGuardada visto;
    visto.pos[0] = 0.0f;
    soldado.SetPosicionesGuardadas(visto, visto);
    m.RecibeImpacto(Impacto(13, DANO_MATA, 0));
    EXPECT_EQ(m.tipoMuerte, 13);
    EXPECT_EQ(m.modoFuego, 0);
    EXPECT_EQ(gestor.ultima.tipo, GestorMovimiento::GO_POS);
    EXPECT_EQ(gestor.ultima.corriendo, 1);
    EXPECT_EQ(gestor.ultima.modo, 7);
    EXPECT_FLOAT_EQ(gestor.ultima.destino.x, 160.0f);
    for (int t = 0; t < 5; t++) {
        m.Update();
        EXPECT_EQ(soldado.vida, 100) << t;
    }
    gestor.dado = GestorMovimiento::HECHO;
    m.Update();
    EXPECT_EQ(soldado.vida, 0);
    EXPECT_EQ(m.estadoVital, Muerte::MURIENDO);

    // Without a manager nobody runs: the fire takes the life on the next tick.
    Bicho solo("SOLO");
    Muerte sinGestor;
    sinGestor.Init(nullptr, true);
    sinGestor.SetBicho(&solo);
    sinGestor.RecibeImpacto(Impacto(13, DANO_MATA, 0));
    sinGestor.Update();
    EXPECT_EQ(solo.vida, 0);

    // Fire-immune owners take nothing from fire.
    Bicho otro("OTRO");
    Muerte inmune;
    inmune.Init(nullptr, true);
    inmune.SetBicho(&otro);
    inmune.inmuneFuego = 1;
    inmune.RecibeImpacto(Impacto(13, DANO_MATA, 0));
    inmune.Update();
    EXPECT_EQ(otro.vida, 100);
    EXPECT_EQ(inmune.GetEstado(), Muerte::kSinNovedad);
}

TEST_F(MuertePrueba, ReviveSoloAliadosYSegunLaDificultad) {
    Bicho aliado("COMANDO");
    aliado.bandoOriginal = aliado.bando = BANDO_ALIADO;
    aliado.vidaMaxima = 40;
    struct Caso {
        Bicho* b;
        int32_t dificultad;
        bool revive;
    };
    const Caso casos[] = {{&aliado, 0, true}, {&aliado, 1, false}, {&soldado, 0, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.b->GetNombreToken());
        GetEstadoPartida().dificultad = c.dificultad;
        c.b->flagsEstado = 0;
        c.b->vidaMaxima = 40;
        Muerte d;
        d.Init(nullptr, true);
        d.SetBicho(c.b);
        // Alive, the message does nothing.
        d.HandleMensaje(Muerte::MSG_REVIVIR, nullptr);
        EXPECT_EQ(d.estadoVital, Muerte::VIVO);
        d.RecibeImpacto(Impacto(0, DANO_MATA, 0));
        for (int t = 0; t < 4; t++) d.Update();
        ASSERT_EQ(d.estadoVital, Muerte::MUERTO);
        d.HandleMensaje(Muerte::MSG_REVIVIR, nullptr);
        EXPECT_EQ(d.estadoVital, c.revive ? Muerte::VIVO : Muerte::MUERTO);
        EXPECT_EQ((c.b->flagsEstado & 0x21u) == 0, c.revive);
    }
}

TEST_F(MuertePrueba, ElMuertoSeNotaComoCuerpoYElRevividoComoAntes) {
    // A soldier out of action dies: his perception words tell only a body (0x4 | 0x100000).
    soldado.bandoOriginal = soldado.bando = BANDO_ALEMAN;
    soldado.flagsVisibilidad = 0x400u | 0x80000u;
    soldado.flagsPercepcion2 = 0x2u;
    GetEstadoPartida().dificultad = 1;
    m.Init(nullptr, true);
    m.SetBicho(&soldado);
    m.RecibeImpacto(Impacto(0, DANO_MATA, 0));
    for (int t = 0; t < 4; t++) m.Update();
    ASSERT_EQ(m.estadoVital, Muerte::MUERTO);
    EXPECT_EQ(soldado.flagsVisibilidad, 0x100004u);
    EXPECT_EQ(soldado.flagsPercepcion2, 0u);

    // An ally revived on easy is noticed as he was before.
    Bicho aliado("COMANDO");
    aliado.bandoOriginal = aliado.bando = BANDO_ALIADO;
    aliado.flagsVisibilidad = 0x2u;
    aliado.flagsPercepcion2 = 0x10u;
    GetEstadoPartida().dificultad = 0;
    Muerte d;
    d.Init(nullptr, true);
    d.SetBicho(&aliado);
    d.RecibeImpacto(Impacto(0, DANO_MATA, 0));
    for (int t = 0; t < 4; t++) d.Update();
    ASSERT_EQ(d.estadoVital, Muerte::MUERTO);
    EXPECT_EQ(aliado.flagsVisibilidad, 0x100004u);
    d.HandleMensaje(Muerte::MSG_REVIVIR, nullptr);
    ASSERT_EQ(d.estadoVital, Muerte::VIVO);
    EXPECT_EQ(aliado.flagsVisibilidad, 0x2u);
    EXPECT_EQ(aliado.flagsPercepcion2, 0x10u);
}

TEST_F(MuertePrueba, BloqueGuardadoIdaYVueltaYValoresFueraDeRango) {
    Muerte w;
    w.Init(nullptr, false);
    w.tipoMuerte = 12;
    w.estadoVital = Muerte::MURIENDO;
    w.mascaraGuardada = 0x123456789ull;
    w.modoFuego = 2;
    w.tipoImpactoMortal = 8;
    w.guardaCadaveres = 0;
    w.narcotizado = 1;
    w.animAccionEnUso = 1;
    StreamGrabacionEscritura e(64, 64);
    ASSERT_EQ(w.Serializa(1, &e), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(e);
    {
        Muerte r;
        auto l = Lector(bytes);
        ASSERT_EQ(r.Serializa(0, l.get()), 0);
        EXPECT_EQ(r.cargado, 1);
        EXPECT_EQ(r.tipoMuerte, 12);
        EXPECT_EQ(r.estadoVital, Muerte::MURIENDO);
        EXPECT_EQ(r.mascaraGuardada, 0x123456789ull);
        EXPECT_EQ(r.modoFuego, 2);
        EXPECT_EQ(r.quema, 0);
        EXPECT_EQ(r.guardaCadaveres, 0);
        EXPECT_EQ(r.tipoImpactoMortal, 8);
        EXPECT_EQ(r.narcotizado, 1);
        EXPECT_EQ(r.animAccionEnUso, 1);
    }
    // The fixed block is the last 73 bytes: vital state at 0, report at 4, death kind at 8, the
    // second burn mode at 60.
    const size_t bloque = bytes.size() - 73;
    struct Caso {
        size_t desplazamiento;
        uint32_t valor;
    };
    const Caso casos[] = {{0, 4}, {0, 0xFFFFFFFFu}, {4, 0}, {4, 4}, {8, 24}, {8, 0x80000000u}, {60, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.desplazamiento << " " << c.valor);
        std::vector<uint8_t> malos = bytes;
        for (int k = 0; k < 4; k++) malos[bloque + c.desplazamiento + size_t(k)] = uint8_t(c.valor >> (8 * k));
        Muerte r;
        auto l = Lector(malos);
        EXPECT_EQ(r.Serializa(0, l.get()), 1);
        EXPECT_EQ(r.cargado, 0);
        EXPECT_TRUE(l->HayError());
    }
    // The drugged byte at 42 and the action animation's byte at 43 are 0 or 1.
    EXPECT_EQ(bytes[bloque + 42], 1);
    EXPECT_EQ(bytes[bloque + 43], 1);
    for (size_t byte : {size_t(42), size_t(43)}) {
        SCOPED_TRACE(byte);
        std::vector<uint8_t> malos = bytes;
        malos[bloque + byte] = 2;
        Muerte r;
        auto l = Lector(malos);
        EXPECT_EQ(r.Serializa(0, l.get()), 1);
        EXPECT_EQ(r.cargado, 0);
    }
    // The burn mode travels twice, at 12 and at 60: both go into the one field, the later wins.
    {
        std::vector<uint8_t> dos = bytes;
        dos[bloque + 12] = 1;
        Muerte r;
        auto l = Lector(dos);
        ASSERT_EQ(r.Serializa(0, l.get()), 0);
        EXPECT_EQ(r.modoFuego, 2);
        dos[bloque + 12] = 2;
        dos[bloque + 60] = 1;
        Muerte r2;
        auto l2 = Lector(dos);
        ASSERT_EQ(r2.Serializa(0, l2.get()), 0);
        EXPECT_EQ(r2.modoFuego, 1);
    }
    for (size_t n : {size_t(0), size_t(1), bytes.size() / 2, bytes.size() - 1}) {
        Muerte r;
        auto l = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        EXPECT_NE(r.Serializa(0, l.get()), 0) << n;
    }
}

} // namespace

TEST_F(MuertePrueba, ElCuerpoGuardaASuAsesinoComoEstabaYDondeDisparo) {
    struct Caso {
        const char* nombre;
        bool atacante, objeto; // the shooter, the entity behind the object that hit
        int32_t postura;       // the killer's logical state
        bool enVentana;
        int32_t codigo;
    };
    const Caso casos[] = {
        {"standing alone", true, false, 0, false, 0},
        {"lying", true, false, 2, false, Bicho::kMuertoTumbado},
        {"crouching, even at a window", true, false, 5, true, Bicho::kMuertoTumbado},
        {"at a window", true, false, 0, true, Bicho::kMuertoDesdeVentana},
        {"behind the object that hit", false, true, 0, true, Bicho::kMuertoDesdeVentana},
        {"nobody", false, false, 0, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Bicho muerto("MUERTO");
        Bicho tirador("TIRADOR"), ventana("VENTANA");
        EstadoLogico postura;
        postura.Init(nullptr);
        postura.actual = c.postura;
        tirador.estadoLogico = &postura;
        tirador.pos[0] = 50.0f;
        if (c.enVentana) tirador.ventana = &ventana;
        muerto.pos[0] = 10.0f;
        Muerte d;
        d.SetBicho(&muerto);
        RegistroImpacto i = Impacto(0, DANO_MATA, 0);
        if (c.atacante) i.atacante = &tirador;
        if (c.objeto) i.segundo = &tirador;
        i.pos[0] = 40.0f;
        d.RecibeImpacto(i);
        EXPECT_EQ(GetObjetivo<Bicho>(muerto.matador), c.atacante || c.objeto ? &tirador : nullptr);
        EXPECT_EQ(muerto.codigoMuerte, c.codigo);
        EXPECT_EQ(GetObjetivo<Bicho>(muerto.ventanaMuerte),
                  c.codigo == Bicho::kMuertoDesdeVentana ? &ventana : nullptr);
        // Remembered: where the shot came from (the impact, else the killer), then the body.
        PosGuardada desde, cuerpo;
        muerto.GetPosicionesGuardadas(desde, cuerpo);
        if (c.atacante || c.objeto) {
            EXPECT_FLOAT_EQ(desde.pos[0], c.atacante ? 40.0f : 50.0f);
            EXPECT_FLOAT_EQ(cuerpo.pos[0], 10.0f);
        }
        RefSegura::Reset(&muerto.matador);
        RefSegura::Reset(&muerto.ventanaMuerte);
    }
}

TEST_F(MuertePrueba, AlMorirLasMarcasDeVisualizacionSonLasDelMoribundo) {
    struct Caso {
        const char* que;
        int32_t bando;
        int32_t dificultad;
        uint32_t antes;
        uint32_t muriendo; // the display flags once dying
    } casos[] = {
        // Dying keeps only the used-body mark; a soldier is never revivable.
        {"a soldier", BANDO_ALEMAN, 1, 0x4u | 0x2u, 0x10u},
        {"a soldier whose body has led to a grenade", BANDO_ALEMAN, 0, 0x800u | 0x4u, 0x810u},
        // An ally on easy may be revived: display bit 0, unless his body carries the mark.
        {"an ally on easy", BANDO_ALIADO, 0, 0x4u, 0x11u},
        {"an ally on easy with the mark", BANDO_ALIADO, 0, 0x800u, 0x810u},
        {"an ally on normal", BANDO_ALIADO, 1, 0x4u, 0x10u},
        // Neither side: the word is left as it was.
        {"a neutral", BANDO_NEUTRAL, 0, 0x4u, 0x4u},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Bicho b("COMANDO");
        b.bandoOriginal = b.bando = c.bando;
        b.flagsVisualizacion = c.antes;
        GetEstadoPartida().dificultad = c.dificultad;
        Muerte d;
        d.Init(nullptr, true);
        d.SetBicho(&b);
        d.RecibeImpacto(Impacto(0, DANO_MATA, 0));
        d.Update();
        ASSERT_EQ(d.estadoVital, Muerte::MURIENDO);
        EXPECT_EQ(b.flagsVisualizacion, c.muriendo);
        for (int t = 0; t < 4; t++) d.Update();
        EXPECT_EQ(b.flagsVisualizacion, c.muriendo);
    }
}
