// Placed bombs: the required keys, the countdown and its numbers, who keeps a bomb from going off,
// blasts, arming and disarming, the partner, and the saved block.
#include "Juego/Comportamientos/ComporBomba.h"

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a node text with the seven required keys plus TROZOS, and puts `extra` last, before the
// closing bracket. The tests rely on these values: distances are judged against RADIOFIN 100, and
// without a RETARDO in `extra` the bomb has no delay.
std::string TextoBomba(const char* extra) {
    return std::string("[ .RADIOINI 10.0 .RADIOFIN 100.0 .ALTURA 80.0 .VELEXPANSION 8.0 .DURACION 20 .NUM_BRAZOS 5"
                       " .NUM_TROZOS 3 .TROZOS CscTierra ") +
           extra + " ]";
}

// Keeps the events it is told.
class OyenteBomba : public Bicho {
public:
    explicit OyenteBomba(const char* n) : Bicho(n) {}
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        // Once a behaviour is attached, events go the normal way. The partners and the holder have
        // none, so they record what they are sent.
        if (compor) return Bicho::NotifyEvento(evento, parametro);
        recibidos.push_back(evento);
    }
    std::vector<int32_t> recibidos;
};

// One bomb at a time on `item`, in a world of its own that stands in for the global one during the
// test. The partners and the holder are plain listeners, which lets a test compare the exact
// messages they got.
class Bombas : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&item, &pareja, &otraPareja, &portador});
    }
    void TearDown() override {
        // The bomb is detached while it is still alive. After the reset, `compor` and `datosTipo`
        // would point into freed memory, so both are cleared before the world is emptied.
        if (bomba) bomba->QuitaBicho();
        bomba.reset();
        item.compor = nullptr;
        item.datosTipo = nullptr;
        VaciaBichos(mundo);
        mundo.BorraExplosiones();
        mundo.obstaculos.Vacia();
        mundo.ninos.clear();
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Replaces the bomb on `item` with a fresh one, so a reference from an earlier call dangles
    // afterwards. The checks are EXPECT because ASSERT needs a function that returns void.
    ComporBomba& Bomba(const char* extra) {
        if (bomba) bomba->QuitaBicho();
        item.compor = nullptr;
        // A blast sets this to 0, so it is raised again for tests that make several bombs on the
        // same item.
        item.visibleDeseado = 1;
        bomba = std::make_unique<ComporBomba>();
        EXPECT_EQ(bomba->Init(Nodo(TextoBomba(extra).c_str())), 0);
        EXPECT_EQ(bomba->SetBicho(&item), 0);
        item.compor = bomba.get();
        return *bomba;
    }
    // Leaves one creature in the world. Only x is set, for the item as for the creature, so x
    // serves as the distance between them.
    void Criatura(float x) {
        criatura.pos[0] = x;
        mundo.ninos.clear();
        mundo.ninos.push_back(&criatura);
    }
    // Adds the queued blasts to the current ones, since these tests call the bomb's Update
    // directly and do not run the world's own tick.
    int32_t Explosiones() const {
        return mundo.explosiones.GetNumElementos() + mundo.explosionesNuevas.GetNumElementos();
    }
    // Delivers a hit of the given type. The message and its template live on this stack frame, so
    // they are valid only during the call.
    void Impacto(ComporBomba& b, int32_t tipo) {
        PlantillaOrden plantilla;
        plantilla.datos.tipo = tipo;
        MensajeImpacto m;
        m.plantilla = &plantilla;
        b.Mensaje(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    OyenteBomba item{"BOMBA_1"}, pareja{"TRAMPA_1"}, otraPareja{"TRAMPA_2"}, portador{"PORTADOR"};
    Bicho criatura{"CRIATURA"};
    std::unique_ptr<ComporBomba> bomba;
};

} // namespace

TEST_F(Bombas, LasClavesRequeridasSeLeenHastaLaPrimeraQueFalta) {
    const char* const claves[] = {"RADIOINI", "RADIOFIN",   "ALTURA",    "VELEXPANSION",
                                  "DURACION", "NUM_BRAZOS", "NUM_TROZOS"};
    for (const char* clave : claves) {
        SCOPED_TRACE(clave);
        std::string texto = TextoBomba("");
        const size_t i = texto.find(std::string(".") + clave + " ");
        ASSERT_NE(i, std::string::npos);
        // The first space ends the key and the second ends its value. Erasing through the second
        // removes ".RADIOINI 10.0 " whole and leaves the neighbouring keys intact; it works for
        // keys with a single value.
        const size_t fin = texto.find(' ', texto.find(' ', i) + 1);
        texto.erase(i, fin - i + 1);
        ComporBomba b;
        testing::internal::CaptureStderr();
        EXPECT_EQ(b.Init(Nodo(texto.c_str())), 1);
        const std::string error = testing::internal::GetCapturedStderr();
        // The newline in the pattern ties the message to the full key name, with nothing after it.
        EXPECT_NE(error.find(std::string("missing key ") + clave + "\n"), std::string::npos) << error;
        EXPECT_FALSE(b.IsActivo());
    }
    struct Caso {
        const char* extra;
        int32_t retardo, tipoEfecto;
        uint32_t tipo;
    };
    // Without RETARDO the delay is 0 and the item gets the other type. Effect names are matched by
    // case: "NORMAL" gives 1, "normal" falls back to 0.
    const Caso casos[] = {
        {"", 0, 0, TPB_BOMBA_ACT},
        {".RETARDO 100 .TIPO_EFECTO NORMAL", 100, 1, TPB_BOMBA},
        {".RETARDO 30 .TIPO_EFECTO TOCHA", 30, 2, TPB_BOMBA},
        {".RETARDO 30 .TIPO_EFECTO normal", 30, 0, TPB_BOMBA},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.extra);
        ComporBomba& b = Bomba(c.extra);
        EXPECT_EQ(b.retardo, c.retardo);
        EXPECT_EQ(b.tipoEfecto, c.tipoEfecto);
        EXPECT_EQ((b.GetFlags() & ComporBomba::kSinRetardo) != 0, c.retardo == 0);
        EXPECT_EQ(item.tipo, c.tipo);
        // The item points at data inside the bomb, not at a copy, so it must not outlive the bomb.
        // GetRadioDatos below reads the end radius through the item.
        EXPECT_EQ(item.datosTipo, &b.datos);
        EXPECT_TRUE(item.flagsC & ComporBomba::kBitCategoria);
        EXPECT_FLOAT_EQ(b.GetRadioFin(), 100.0f);
        EXPECT_FLOAT_EQ(GetRadioDatos(&item), 100.0f);
        EXPECT_STREQ(b.trozos, "CscTierra");
    }
    // Detached: no type, no data, no category; armed no more.
    ComporBomba& b = Bomba(".RETARDO 50");
    b.Mensaje(ComporBomba::kMsgArmaDirecto, 0);
    // The bomb is armed first so that detaching has an armed state and an obstacle entry to undo.
    // TearDown detaches the same bomb again, so QuitaBicho must cope with one already detached.
    b.QuitaBicho();
    EXPECT_EQ(item.tipo, 0u);
    EXPECT_EQ(item.datosTipo, nullptr);
    EXPECT_FALSE(item.flagsC & ComporBomba::kBitCategoria);
    EXPECT_FALSE(mundo.obstaculos.Contiene(&item));
    EXPECT_FALSE(b.GetFlags() & ComporBomba::kArmada);
}

TEST_F(Bombas, CuentaAtrasConSusNumerosYEsperaAQueNoHayaNadie) {
    ComporBomba& b = Bomba(".RETARDO 100");
    b.Mensaje(MSG_ARMAR, 0);
    ASSERT_TRUE(b.GetFlags() & ComporBomba::kArmada);
    EXPECT_TRUE(mundo.obstaculos.Contiene(&item));
    EXPECT_TRUE(item.flagsA & ComporBomba::kBitArmado);
    // Somebody stands within the end radius throughout.
    Criatura(90);
    std::vector<int32_t> numeros;
    for (int i = 0; i < 100; i++) {
        // Read before the tick, so the samples cover counts 100 down to 1. With a step of 100 / 20
        // = 5, counts 100 to 95 show 20, 94 to 90 show 19, and 4 to 1 show 1.
        numeros.push_back(b.GetIndicador());
        b.Update();
    }
    ASSERT_EQ(numeros.size(), 100u);
    EXPECT_EQ(numeros.front(), 20);
    EXPECT_EQ(numeros.back(), 1);
    // Every number from 20 down to 1, five ticks each (six for the first, four for the last).
    for (size_t i = 1; i < numeros.size(); i++) EXPECT_LE(numeros[i], numeros[i - 1]) << i;
    for (int32_t n = 1; n <= 20; n++) {
        size_t veces = 0;
        for (int32_t v : numeros) veces += v == n;
        EXPECT_EQ(veces, n == 20 ? 6u : n == 1 ? 4u : 5u) << n;
    }
    // The count has run out, but the creature at 90 is inside the radius of 100 and holds the
    // blast back.
    EXPECT_EQ(b.cuenta, 0);
    // It waits while the creature stays; a creature marked out of proximity tests does not count.
    for (int i = 0; i < 10; i++) b.Update();
    EXPECT_EQ(Explosiones(), 0);
    EXPECT_TRUE(b.GetFlags() & ComporBomba::kArmada);
    criatura.flagsD = 0x2;
    // One tick is enough: at zero the bomb looks again on the next tick and does not restart its
    // countdown.
    b.Update();
    EXPECT_EQ(Explosiones(), 1);
    criatura.flagsD = 0;
    EXPECT_TRUE(b.GetFlags() & ComporBomba::kExplotada);
    EXPECT_FALSE(b.GetFlags() & ComporBomba::kArmada);
    EXPECT_FALSE(mundo.obstaculos.Contiene(&item));
    EXPECT_EQ(item.visibleDeseado, 0);
    EXPECT_EQ(item.listasMundo, 0);
    // Once only.
    b.Mensaje(ComporBomba::kMsgArmaDirecto, 0);
    for (int i = 0; i < 200; i++) b.Update();
    EXPECT_EQ(Explosiones(), 1);
}

TEST_F(Bombas, UnRetardoCortoMuestraElUltimoNumero) {
    // Below 20 ticks there is no step to divide by.
    for (const char* extra : {".RETARDO 1", ".RETARDO 19"}) {
        SCOPED_TRACE(extra);
        // The world outlives each bomb, and a blast left from the previous delay would end the
        // loop below at once.
        mundo.BorraExplosiones();
        ComporBomba& b = Bomba(extra);
        EXPECT_FLOAT_EQ(b.pasoIndicador, 0.0f);
        b.Mensaje(MSG_ARMAR, 0);
        int ticks = 0;
        // The limit of 100 makes a bomb that never goes off fail the check below instead of
        // hanging the test.
        while (Explosiones() == 0 && ticks < 100) {
            if (b.cuenta > 0) {
                EXPECT_EQ(b.GetIndicador(), 1);
            }
            b.Update();
            ticks++;
        }
        // The count reaches zero on tick `retardo` and the blast comes on the next one: 2 ticks
        // for a delay of 1, 20 for a delay of 19.
        EXPECT_EQ(ticks, b.retardo + 1);
    }
}

// With a delay, a creature nearby makes the bomb wait at zero. Without one, the first tick
// decides: it goes off or it disarms, and either way it is no longer armed.
TEST_F(Bombas, SinRetardoSeDesarmaSiHayAlguienCerca) {
    struct Caso {
        float distancia;
        bool explota;
    };
    // 99 and 101 lie on either side of the end radius of 100; the exact boundary is not tested.
    const Caso casos[] = {{50, false}, {99, false}, {101, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.distancia);
        mundo.BorraExplosiones();
        ComporBomba& b = Bomba("");
        Criatura(c.distancia);
        b.Mensaje(MSG_ARMAR, 0);
        b.Update();
        EXPECT_EQ(Explosiones(), c.explota ? 1 : 0);
        EXPECT_FALSE(b.GetFlags() & ComporBomba::kArmada);
        EXPECT_EQ((b.GetFlags() & ComporBomba::kExplotada) != 0, c.explota);
        // Disarmed, it stays so.
        mundo.ninos.clear();
        b.Update();
        EXPECT_EQ(Explosiones(), c.explota ? 1 : 0);
    }
}

TEST_F(Bombas, UnaExplosionLaHaceSaltarSoloSinNadieCerca) {
    struct Caso {
        int32_t tipo;
        float distancia; // < 0: nobody
        bool salta;
    };
    // Reach: end radius 100 + 100.
    const Caso casos[] = {{4, -1, true},   {8, -1, true},   {13, -1, true}, {2, -1, false},
                          {4, 150, false}, {4, 199, false}, {4, 201, true}};
    for (const Caso& c : casos) {
        // Makes one number per case for the trace: type 4 at 150 gives 4150, and type 4 with
        // nobody gives 3999.
        SCOPED_TRACE(c.tipo * 1000 + int(c.distancia));
        mundo.BorraExplosiones();
        ComporBomba& b = Bomba(".RETARDO 100");
        b.Mensaje(ComporBomba::kMsgPareja, reinterpret_cast<intptr_t>(&pareja));
        // Drops whatever linking or the previous bomb sent, so that the comparison below sees only
        // the answer to the hit.
        pareja.recibidos.clear();
        if (c.distancia >= 0)
            Criatura(c.distancia);
        else
            mundo.ninos.clear();
        // Unarmed too: the blast does not ask.
        Impacto(b, c.tipo);
        // The hit itself only marks the bomb and tells the partner; the blast follows in the next
        // Update. The creature is looked for when the hit arrives, so a blocked hit leaves no
        // mark.
        EXPECT_EQ(b.explotaYa, c.salta ? 1 : 0);
        EXPECT_EQ(pareja.recibidos,
                  c.salta ? std::vector<int32_t>{ComporBomba::kMsgAvisaPareja} : std::vector<int32_t>{});
        b.Update();
        EXPECT_EQ(Explosiones(), c.salta ? 1 : 0);
    }
}

TEST_F(Bombas, ArmarDesarmarYRecoger) {
    ComporBomba& b = Bomba(".RETARDO 40");
    // Held by an ally, the order to arm is ignored.
    item.contenedor = &portador;
    portador.bando = BANDO_ALIADO;
    b.Mensaje(MSG_ARMAR, 0);
    EXPECT_FALSE(b.GetFlags() & ComporBomba::kArmada);
    // The partner's own order does not ask.
    b.Mensaje(ComporBomba::kMsgArmaDirecto, 0);
    EXPECT_TRUE(b.GetFlags() & ComporBomba::kArmada);
    // Arming fills the count with the whole delay.
    EXPECT_EQ(b.cuenta, 40);
    b.Mensaje(MSG_DESARMAR, 0);
    EXPECT_FALSE(b.GetFlags() & ComporBomba::kArmada);
    EXPECT_FALSE(mundo.obstaculos.Contiene(&item));
    EXPECT_FALSE(item.flagsA & ComporBomba::kBitArmado);
    // Held by an enemy: armed, and the holder hears of it.
    portador.bando = BANDO_ALEMAN;
    portador.recibidos.clear();
    b.Mensaje(MSG_ARMAR, 0);
    EXPECT_TRUE(b.GetFlags() & ComporBomba::kArmada);
    EXPECT_EQ(portador.recibidos, std::vector<int32_t>{ComporBomba::kEventoBombaEnemiga});
    // Picked up: disarmed, the countdown stops.
    b.Update();
    // Taken after one tick, when the countdown has already started. The 100 ticks below exceed the
    // delay of 40, so a count still running would show both here and as a blast.
    const int32_t cuenta = b.cuenta;
    b.Mensaje(MSG_METIDO, 0);
    EXPECT_FALSE(b.GetFlags() & ComporBomba::kArmada);
    for (int i = 0; i < 100; i++) b.Update();
    EXPECT_EQ(b.cuenta, cuenta);
    EXPECT_EQ(Explosiones(), 0);
    item.contenedor = nullptr;
}

TEST_F(Bombas, LaParejaSeCambiaYSeOlvida) {
    ComporBomba& b = Bomba(".RETARDO 40");
    b.Mensaje(ComporBomba::kMsgPareja, reinterpret_cast<intptr_t>(&pareja));
    EXPECT_EQ(b.pareja, &pareja);
    // A new partner: the old one is told it is forgotten.
    b.Mensaje(ComporBomba::kMsgPareja, reinterpret_cast<intptr_t>(&otraPareja));
    // The list is not cleared beforehand, so this also proves that the first link sent the partner
    // nothing.
    EXPECT_EQ(pareja.recibidos, std::vector<int32_t>{ComporBomba::kMsgOlvidaPareja});
    EXPECT_EQ(b.pareja, &otraPareja);
    // Armed by the player, the partner hears of it.
    b.Mensaje(MSG_ARMAR, 0);
    EXPECT_EQ(otraPareja.recibidos, std::vector<int32_t>{ComporBomba::kMsgAvisaPareja});
    b.Mensaje(ComporBomba::kMsgQuitaPareja, 0);
    EXPECT_EQ(b.pareja, nullptr);
}

TEST_F(Bombas, BloqueGuardado) {
    ComporBomba& b = Bomba(".RETARDO 100 .TIPO_EFECTO NORMAL");
    b.Mensaje(ComporBomba::kMsgPareja, reinterpret_cast<intptr_t>(&pareja));
    b.Mensaje(MSG_ARMAR, 0);
    // Seven ticks bring the count to 93, which tells it apart from the delay of 100 in the saved
    // block.
    for (int i = 0; i < 7; i++) b.Update();
    auto bytes = GrabaBloque(b);
    // Active byte and owner "BOMBA_1"; 16 bytes; partner "TRAMPA_1"; reserved word; 120 bytes.
    EXPECT_EQ(bytes.size(), size_t(1 + 12 + 16 + 13 + 4 + 120));
    // The item is stripped of its bomb, type and data, so what is checked after loading can only
    // come from the load.
    b.QuitaBicho();
    item.compor = nullptr;
    item.tipo = 0;
    item.datosTipo = nullptr;

    ComporBomba c;
    auto r = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, r.get()), 0);
    EXPECT_EQ(item.tipo, uint32_t(TPB_BOMBA));
    EXPECT_EQ(item.datosTipo, &c.datos);
    EXPECT_EQ(c.pareja, &pareja);
    EXPECT_EQ(c.cuenta, 93);
    EXPECT_TRUE(c.GetFlags() & ComporBomba::kArmada);
    // The delay of 100 over 20 numbers.
    EXPECT_FLOAT_EQ(c.pasoIndicador, 5.0f);
    EXPECT_STREQ(c.trozos, "CscTierra");
    // Saving the loaded bomb must give the same bytes, which also covers fields not compared one
    // by one.
    EXPECT_EQ(GrabaBloque(c), bytes);
    // `c` is a local and the item points into it, so the link is cut before the item is used
    // again.
    c.ClearBicho();
    item.datosTipo = nullptr;

    // Bad input: a countdown beyond the delay, a negative one, a cut block.
    const size_t cuentaEn = 1 + 12 + 16 + 13 + 4 + 28;
    int32_t guardada = 0;
    std::memcpy(&guardada, &bytes[cuentaEn], 4);
    // Confirms the offset before anything is overwritten. If the layout moves, the test stops here
    // instead of damaging some other field.
    ASSERT_EQ(guardada, 93);
    // Values just outside the valid range of 0 to the delay, 100.
    for (int32_t mala : {101, -1}) {
        SCOPED_TRACE(mala);
        auto m = bytes;
        std::memcpy(&m[cuentaEn], &mala, 4);
        ComporBomba d;
        auto rm = Lector(m);
        EXPECT_EQ(d.Serializa(0, rm.get()), 1);
        EXPECT_FALSE(d.IsActivo());
        // `d` ends with this pass, so the item must not keep a pointer into it.
        item.datosTipo = nullptr;
    }
    // One byte short is enough to refuse the block. This comes last because it alters the shared
    // copy.
    bytes.pop_back();
    ComporBomba e;
    auto rc = Lector(bytes);
    EXPECT_EQ(e.Serializa(0, rc.get()), 1);
    EXPECT_FALSE(e.IsActivo());
    item.datosTipo = nullptr;
}
