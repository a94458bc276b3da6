// The fish shoal: its description and fish, the route it prepares, flight from a threat, feeding,
// the piranhas' attack and bites, and its saved block.
#include "Juego/Animales/PruebaAnimales.h"

#include "comun/StreamsGrabacion.h"

#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/Animales/ComporBancoPeces.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Rutas/Ruta.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Two points 200 apart with a wait between them: only the points make the route.
const char* const kRutaBancoRio = "[ .NOMBRE RIO .TIPO LOOP .ESCALAS ( ( IR_A_PUNTO [ .XYZ ( 400 500 0 ) ] )"
                                  " ( ESPERAR [ .TIEMPO 5 ] ) ( IR_A_PUNTO [ .XYZ ( 600 500 0 ) ] ) ) ]";

class BancoPecesPrueba : public PruebaAnimales {
protected:
    void SetUp() override {
        PruebaAnimales::SetUp();
        ASSERT_EQ(parser.Init(), 0);
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        auto r = std::make_unique<Ruta>();
        ASSERT_EQ(r->Load(Nodo(kRutaBancoRio)), 0);
        mision.rutas.rutas.push_back(std::move(r));
    }
    void TearDown() override {
        c.QuitaBicho();
        mundo.mision = nullptr;
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        parser.Free();
        PruebaAnimales::TearDown();
    }
    NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }
    void Inicia(const std::string& extra = "") {
        ASSERT_EQ(c.Init(Nodo("[ .CANTIDAD_MULTIPECES 8 .RUTA RIO " + extra + " ]")), 0);
        c.tiempoComiendo = 50;
        ASSERT_EQ(c.SetBicho(&animal), 0);
    }
    void Corre(int ticks) {
        for (int i = 0; i < ticks; i++) c.Update();
    }
    ParserMsb parser;
    std::vector<DocumentoMsb*> documentos;
    Mision mision;
    ComporBancoPeces c;
};

} // namespace

TEST_F(BancoPecesPrueba, LeeSuDescripcionYCreaSusPeces) {
    struct Caso {
        const char* texto;
        int resultado;
        int32_t peces, piranyas;
    };
    const Caso casos[] = {
        {"[ ]", 0, 1, 0},
        {"[ .CANTIDAD_MULTIPECES 5 .TIPOPECES PIRANYAS ]", 0, 5, 1},
        {"[ .CANTIDAD_MULTIPECES 5 .TIPOPECES piranyas ]", 0, 5, 0},
        {"[ .CANTIDAD_MULTIPECES 0 ]", 1, 0, 0},
        {"[ .CANTIDAD_MULTIPECES 100000 ]", 1, 0, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        ComporBancoPeces b;
        EXPECT_EQ(b.Init(Nodo(k.texto)), k.resultado);
        EXPECT_EQ(b.numPeces, k.peces);
        EXPECT_EQ(int32_t(b.peces.size()), k.peces);
        EXPECT_EQ(b.piranyas, k.piranyas);
        EXPECT_EQ(b.preparado, k.resultado ? 0 : 1);
        EXPECT_EQ(b.GetModo(), ComporBancoPeces::MBP_SIN_RUTA);
        EXPECT_FLOAT_EQ(b.velocidadBanco, 1.0f);
        EXPECT_FLOAT_EQ(b.velocidadHuyendo, 5.0f);
        EXPECT_FLOAT_EQ(b.velocidadComiendo, 4.0f);
        EXPECT_FLOAT_EQ(b.radioFormacion, 100.0f);
    }

    Inicia(".VOLUMEN_OCUPADO 40 .VELOCIDAD_BANCO 2");
    EXPECT_FLOAT_EQ(c.radioFormacion, 40.0f);
    EXPECT_FLOAT_EQ(c.velocidadBanco, 2.0f);
    EXPECT_EQ(animal.tipo, uint32_t(ComporBancoPeces::kTipoBicho));
    EXPECT_TRUE(animal.flagsEstado & 0x1000u);
    ASSERT_EQ(c.peces.size(), 8u);
    for (size_t j = 0; j < c.peces.size(); j++) {
        const MultiPez& p = c.peces[j];
        ASSERT_TRUE(p.modelo);
        EXPECT_STREQ(p.modelo->nombre, j % 2 ? "BancoB.abi" : "BancoA.abi");
        EXPECT_EQ(p.fase, int32_t(j % 2));
        EXPECT_GE(p.factorRadio, 0.4f);
        EXPECT_LE(p.factorRadio, 1.0f);
        EXPECT_FLOAT_EQ(p.mezclaCirculo, float(j) / 8.0f);
        EXPECT_FLOAT_EQ(p.pasoMezcla, 0.01f);
    }
}

TEST_F(BancoPecesPrueba, LaRutaUneSoloSusPuntosYSinRutaElBancoSeQueda) {
    Inicia();
    c.Update();
    EXPECT_EQ(c.GetModo(), ComporBancoPeces::MBP_RUTA);
    ASSERT_EQ(c.numPuntos, 2);
    ASSERT_EQ(c.numTramos, 2);
    EXPECT_FLOAT_EQ(c.puntos[1][0], 600.0f);
    EXPECT_EQ(c.tramos[0].inicio, 0);
    EXPECT_EQ(c.tramos[0].fin, 1);
    EXPECT_EQ(c.tramos[1].inicio, 1);
    EXPECT_EQ(c.tramos[1].fin, 0);
    EXPECT_FLOAT_EQ(c.tramos[0].inversaLongitud, 1.0f / 200.0f);
    // The shoal swims along toward the far point and the entity follows its centre, moved: its moved
    // flag set and its moved byte cleared.
    Corre(300);
    EXPECT_NE(c.centro[0], 500.0f);
    EXPECT_FLOAT_EQ(animal.pos[0], c.centro[0]);
    animal.teleportPendiente = 1;
    animal.flagsEstado &= ~0x4000u;
    c.Update();
    EXPECT_EQ(animal.teleportPendiente, 0);
    EXPECT_NE(animal.flagsEstado & 0x4000u, 0u);

    ComporBancoPeces quieto;
    ASSERT_EQ(quieto.Init(Nodo("[ .CANTIDAD_MULTIPECES 3 .RUTA NINGUNA ]")), 0);
    tercero.pos[0] = 300, tercero.pos[1] = 300;
    ASSERT_EQ(quieto.SetBicho(&tercero), 0);
    for (int i = 0; i < 100; i++) quieto.Update();
    EXPECT_EQ(quieto.numPuntos, 1);
    EXPECT_TRUE(quieto.tramos.empty());
    EXPECT_FLOAT_EQ(quieto.centro[0], 300.0f);
    EXPECT_FLOAT_EQ(quieto.centro[1], 300.0f);
    // Its fish drift about the centre within the shoal's reach, and they do move.
    for (const MultiPez& p : quieto.peces) {
        EXPECT_LE(std::fabs(p.pos[0] - 300.0f), 101.0f);
        EXPECT_LE(std::fabs(p.pos[2]), 101.0f);
        EXPECT_NE(p.pos[0], p.posAnterior[0]);
    }
    quieto.QuitaBicho();
}

TEST_F(BancoPecesPrueba, UnaAmenazaCercanaDispersaElBancoAVelocidadDeHuida) {
    Inicia();
    c.Update();
    struct Caso {
        float x;
        int32_t modo;
        float velocidad;
    };
    // Within 100 it flees at its fleeing speed; a slow threat between 100 and 200 at its own
    // speed; beyond 200 nothing.
    for (const Caso& k : {Caso{c.centro[0] - 80.0f, ComporBancoPeces::MBP_HUYENDO, 5.0f},
                          Caso{c.centro[0] - 150.0f, ComporBancoPeces::MBP_HUYENDO, 1.0f},
                          Caso{c.centro[0] - 250.0f, ComporBancoPeces::MBP_RUTA, 0.0f}}) {
        SCOPED_TRACE(k.x);
        c.VuelveARuta();
        c.esperaHuida = 0;
        NoVe();
        const float antes = c.centro[0];
        Ve(&otro, k.x, c.centro[1]);
        otro.pos[2] = c.centro[2];
        c.Update();
        EXPECT_EQ(c.GetModo(), k.modo);
        if (k.modo != ComporBancoPeces::MBP_HUYENDO) continue;
        EXPECT_EQ(c.tipoMovimiento, ComporBancoPeces::MOV_RECTO);
        EXPECT_FLOAT_EQ(c.velocidadRecta, k.velocidad);
        // Straight away from the threat, a full step at once.
        EXPECT_GT(c.finRecta[0], antes + 100.0f);
        EXPECT_NEAR(c.centro[0] - antes, k.velocidad, 1e-3f);
        EXPECT_FLOAT_EQ(animal.pos[0], c.centro[0]);
        EXPECT_EQ(c.huyendo, 1);
    }

    // The near threat scatters the shoal until it arrives, then it goes back to its route.
    c.VuelveARuta();
    NoVe();
    Ve(&otro, c.centro[0] - 60.0f, c.centro[1]);
    c.Update();
    const float inicio = c.centro[0];
    NoVe();
    int ticks = 1;
    for (; ticks < 200 && c.GetModo() == ComporBancoPeces::MBP_HUYENDO; ticks++) c.Update();
    EXPECT_EQ(c.GetModo(), ComporBancoPeces::MBP_RUTA);
    EXPECT_NEAR(c.centro[0] - inicio, 145.0f, 6.0f);
    EXPECT_LT(ticks, 60);
}

TEST_F(BancoPecesPrueba, LaComidaAtraeAlBancoYLoSueltaAlAcabar) {
    Inicia();
    c.Update();
    otro.pos[0] = c.centro[0] + 40.0f, otro.pos[1] = c.centro[1], otro.pos[2] = c.centro[2];
    c.Mensaje(ComporBancoPeces::kMensajeComida, reinterpret_cast<intptr_t>(&otro));
    EXPECT_EQ(c.GetModo(), ComporBancoPeces::MBP_COMIENDO);
    EXPECT_EQ(c.acercandose, 1);
    // A threat does not scare a feeding shoal.
    Ve(&tercero, c.centro[0] - 50.0f, c.centro[1]);
    int ticks = 0;
    for (; ticks < 300 && c.GetModo() == ComporBancoPeces::MBP_COMIENDO; ticks++) c.Update();
    EXPECT_EQ(c.GetModo(), ComporBancoPeces::MBP_RUTA);
    ASSERT_EQ(std::count(victima.eventos.begin(), victima.eventos.end(), ComporBancoPeces::kEventoEmpiezaComer), 1);
    ASSERT_EQ(std::count(victima.eventos.begin(), victima.eventos.end(), ComporBancoPeces::kEventoTerminaComer), 1);
    EXPECT_LT(std::find(victima.eventos.begin(), victima.eventos.end(), ComporBancoPeces::kEventoEmpiezaComer),
              std::find(victima.eventos.begin(), victima.eventos.end(), ComporBancoPeces::kEventoTerminaComer));
}

TEST_F(BancoPecesPrueba, LasPiranyasMuerdenAlAliadoOAlemanMasCercanoCadaDiezTicks) {
    Inicia(".TIPOPECES PIRANYAS");
    ASSERT_STREQ(c.peces[0].modelo->nombre, "Piranias.abi");
    c.Update();
    // A neutral nearer than the soldier is left alone.
    tercero.bando = BANDO_NEUTRAL;
    otro.bando = BANDO_ALEMAN;
    Ve(&tercero, c.centro[0] + 5.0f, c.centro[1]);
    Ve(&otro, c.centro[0] + 20.0f, c.centro[1]);
    tercero.pos[2] = otro.pos[2] = c.centro[2];
    c.Update();
    EXPECT_EQ(c.GetModo(), ComporBancoPeces::MBP_ATACANDO);
    EXPECT_EQ(c.GetComida(), &otro);
    Corre(24);
    // Bites on the first tick and every ten after: 1, 11, 21.
    ASSERT_EQ(victima.plantillas.size(), 3u);
    for (int32_t p : victima.plantillas) EXPECT_EQ(p, ComporBancoPeces::kPlantillaMordisco);

    // An ally farther than 30 is swum to, not bitten, until within reach.
    victima.plantillas.clear();
    otro.bando = BANDO_ALIADO;
    Ve(&otro, c.centro[0] + 120.0f, c.centro[1]);
    Corre(10);
    EXPECT_TRUE(victima.plantillas.empty());
    Corre(60);
    EXPECT_FALSE(victima.plantillas.empty());

    // Out of sight: the attack ends at once.
    NoVe();
    c.Update();
    EXPECT_EQ(c.GetModo(), ComporBancoPeces::MBP_RUTA);
    EXPECT_EQ(c.GetComida(), nullptr);

    // A victim that dies ends the attack when the feeding time runs out.
    Ve(&otro, c.centro[0] + 10.0f, c.centro[1]);
    c.Update();
    ASSERT_EQ(c.GetModo(), ComporBancoPeces::MBP_ATACANDO);
    otro.flagsEstado |= 0x01;
    NoVe();
    Ve(&tercero, c.centro[0] + 500.0f, c.centro[1]);
    tercero.bando = BANDO_ALEMAN;
    Corre(60);
    EXPECT_EQ(c.GetModo(), ComporBancoPeces::MBP_RUTA);
    otro.flagsEstado &= ~0x01u;
}

TEST_F(BancoPecesPrueba, SuBloqueGuardadoVuelveIgualYRechazaCuentasFalsas) {
    Inicia();
    Corre(20);
    const std::vector<uint8_t> bytes = GrabaBloque(c);
    {
        ComporBancoPeces copia;
        ASSERT_EQ(copia.Serializa(0, Lector(bytes).get()), 0);
        EXPECT_EQ(copia.GetBicho(), &animal);
        EXPECT_EQ(copia.numPeces, 8);
        EXPECT_EQ(copia.numTramos, 2);
        ASSERT_TRUE(copia.peces[3].modelo);
        EXPECT_STREQ(copia.peces[3].modelo->nombre, "BancoB.abi");
        EXPECT_EQ(GrabaBloque(copia), bytes);
        // Both go on alike.
        for (int i = 0; i < 30; i++) c.Update(), copia.Update();
        EXPECT_FLOAT_EQ(copia.centro[0], c.centro[0]);
        EXPECT_FLOAT_EQ(copia.peces[5].pos[1], c.peces[5].pos[1]);
        copia.QuitaBicho();
    }

    const auto busca = [&](const char* tag) {
        return size_t(std::search(bytes.begin(), bytes.end(), tag, tag + 4) - bytes.begin());
    };
    const size_t etiqueta = busca("CBP");
    const size_t tramo = busca("TRAM");
    ASSERT_LT(tramo, bytes.size());
    const size_t numTramos = tramo - 8;
    const size_t numPuntos = numTramos - 2 * 12 - 8;
    struct Caso {
        size_t desplazamiento;
        int32_t valor;
    };
    // Fish beyond the bytes left and below 0, points beyond the bytes left, segments that do not
    // match the points, a segment ending outside them.
    for (const Caso& k : {Caso{etiqueta + 4, 100000}, Caso{etiqueta + 4, -1}, Caso{numPuntos, 1000}, Caso{numTramos, 1},
                          Caso{tramo + 8, 7}}) {
        std::vector<uint8_t> malo = bytes;
        for (int i = 0; i < 4; i++) malo[k.desplazamiento + size_t(i)] = uint8_t(uint32_t(k.valor) >> (8 * i));
        ComporBancoPeces p;
        EXPECT_EQ(p.Serializa(0, Lector(malo).get()), 1) << k.desplazamiento << " " << k.valor;
        EXPECT_TRUE(p.peces.empty());
        EXPECT_FALSE(p.IsActivo());
    }
    // A route name without its terminator, a cut block.
    std::vector<uint8_t> sinFin = bytes;
    const size_t nombre = numPuntos - 32;
    ASSERT_EQ(std::memcmp(&sinFin[nombre], "RIO", 4), 0);
    std::fill(sinFin.begin() + long(nombre), sinFin.begin() + long(nombre) + 32, uint8_t('A'));
    ComporBancoPeces p;
    EXPECT_EQ(p.Serializa(0, Lector(sinFin).get()), 1);
    std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 10);
    ComporBancoPeces q;
    EXPECT_EQ(q.Serializa(0, Lector(corto).get()), 1);
}

// Every byte of a saved block overwritten, and every cut of it: the load either fails cleanly or
// gives a shoal that ticks and saves again.
TEST_F(BancoPecesPrueba, CualquierByteCambiadoCargaOFallaLimpio) {
    Inicia(".TIPOPECES PIRANYAS");
    Corre(5);
    const std::vector<uint8_t> bytes = GrabaBloque(c);
    const auto prueba = [&](const std::vector<uint8_t>& b) {
        ComporBancoPeces p;
        if (p.Serializa(0, Lector(b).get()) == 0 && p.GetBicho()) {
            for (int i = 0; i < 3; i++) p.Update();
            StreamGrabacionEscritura w(64, 64);
            EXPECT_EQ(p.Serializa(1, &w), 0);
        }
        p.QuitaBicho();
    };
    for (size_t i = 0; i < bytes.size(); i++)
        for (uint8_t v : {uint8_t(0xFF), uint8_t(0x7F)}) {
            std::vector<uint8_t> malo = bytes;
            malo[i] = v;
            prueba(malo);
        }
    for (size_t n = 0; n < bytes.size(); n += 7) prueba(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
}

// A flight held short of its end (the water's edge stops the centre) is over when its move ends:
// the shoal goes back to its round instead of fleeing for good.
TEST_F(BancoPecesPrueba, UnaHuidaQueNoLlegaAlFinVuelveALaRonda) {
    Inicia();
    c.Update();
    Ve(&otro, c.centro[0] - 60.0f, c.centro[1]);
    otro.pos[2] = c.centro[2];
    c.Update();
    ASSERT_EQ(c.GetModo(), ComporBancoPeces::MBP_HUYENDO);
    NoVe();
    // Its end moved out of reach: the centre cannot come within a unit of it in time.
    c.desvioPendiente = 0;
    c.finRecta[0] += 1000.0f;
    int ticks = 0;
    for (; ticks < 200 && !c.terminado; ticks++) c.Update();
    ASSERT_TRUE(c.terminado);
    EXPECT_EQ(c.llegado, 0);
    c.Update();
    EXPECT_EQ(c.GetModo(), ComporBancoPeces::MBP_RUTA);
    EXPECT_EQ(c.tipoMovimiento, ComporBancoPeces::MOV_RUTA);
}
