// Radios: the simple radio's event, what it sets on its owner and its saved block.
#include "comun/MundoPrueba.h"
#include "comun/MundoPuerto.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporRadio.h"
#include "Juego/Comportamientos/ComporTelefono.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/Aleatorio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Stands in for a character that listens to mission events. It keeps the event codes in order of
// arrival and drops the second argument, so a test can count what a radio launched by looking at
// the size of the list.
class OyenteRadio : public Bicho {
public:
    explicit OyenteRadio(const char* n) : Bicho(n) {}
    void NotifyEvento(int32_t evento, intptr_t) override { recibidos.push_back(evento); }
    std::vector<int32_t> recibidos;
};

// Shared setup for the radio tests. It puts its own world in g_Mundo, gives it a loaded mission,
// and registers a radio owner and a listener. What a radio launches goes through the mission to
// the listener, which is how the tests observe it. The previous g_Mundo is kept and put back at
// the end, so no test leaves the global pointing at a destroyed fixture.
class RadiosSimples : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        RegistraBichos(mundo, {&radio, &oyente});
        // The listener hears only the codes it is added for. The scripts below say AVISO while the
        // code here is AVIS: an event name is reduced to its first four letters, so both give the
        // same id.
        ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("AVIS"), &oyente), 0);
    }
    void TearDown() override {
        VaciaBichos(mundo);
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    OyenteRadio radio{"RADIO"}, oyente{"OYENTE"};
};

} // namespace

TEST_F(RadiosSimples, CadaUsoLanzaSuEventoYSinEventoNada) {
    // Each row gives the script, the events expected from the three messages sent below, and the
    // help code expected on the owner. The first row gets 2 events from two uses with a switch-on
    // between them, so the switch-on adds none. The second row names no event and must leave the
    // help code as it was.
    struct Caso {
        const char* texto;
        size_t lanzados;
        uint32_t ayuda;
    } casos[] = {{"[ .EVENTO_QUE_LANZA AVISO .TOOLTIP RADI ]", 2, uint32_t(IdCuatroLetras("RADI"))},
                 {"[ .TOOLTIP \"\" ]", 0, 7u}};
    for (const Caso& k : casos) {
        oyente.recibidos.clear();
        // Both rows share one owner, so its fields are reset each time. The 7 is a marker that
        // shows whether the help code was overwritten, and a flag left by the first row would let
        // the second pass without setting it.
        radio.codigoAyuda = 7;
        radio.flagsB = 0;
        ComporRadioSimple c;
        ASSERT_EQ(c.Init(Nodo(k.texto)), 0);
        ASSERT_EQ(c.SetBicho(&radio), 0);
        c.PostInit();
        EXPECT_EQ(radio.tipo, ComporRadioSimple::kTipoRadioSimple);
        EXPECT_TRUE(radio.flagsB & ComporRadioSimple::kFlagRadio);
        EXPECT_EQ(radio.codigoAyuda, k.ayuda) << k.texto;
        c.Mensaje(MSG_USADO, 0);
        c.Mensaje(MSG_ENCENDER, 0);
        c.Mensaje(MSG_USADO, 0);
        EXPECT_EQ(oyente.recibidos.size(), k.lanzados) << k.texto;
    }
}

TEST_F(RadiosSimples, GrabaCargaYGrabaIgual) {
    ComporRadioSimple c;
    ASSERT_EQ(c.Init(Nodo("[ .EVENTO_QUE_LANZA AVISO .TOOLTIP RADI ]")), 0);
    ASSERT_EQ(c.SetBicho(&radio), 0);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    // The owner's type is wiped so that the check after loading proves the load itself sets it
    // again. The copy never gets SetBicho: it finds its owner through the saved block.
    radio.tipo = 0;
    ComporRadioSimple copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.evento, IdCuatroLetras("AVIS"));
    EXPECT_STREQ(copia.textoAyuda, "RADI");
    EXPECT_EQ(radio.tipo, ComporRadioSimple::kTipoRadioSimple);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // Every proper prefix of the block, from one byte up to one byte short, has to be refused with
    // 1. A field read without checking for the end of the data would show up here at its own
    // length.
    for (size_t largo = 1; largo < bytes.size(); largo++) {
        ComporRadioSimple x;
        auto rr = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << largo;
    }
}

namespace {

// Two names per list tell the lists apart: phase f, "A" any user or "S" the crowd person.
const char* const kRadio = "[ .EVENTO_SMITH SMIT .EVENTO_ALIADO ALIA .EVENTO_CODIGOS CODI .EVENTO_HUIDA HUID\n"
                           "  .CONFIG_SONIDOS [ .DIRECTORIO \"DATA/RADIO/\"\n"
                           "    .SONIDOS_INICIALES [ .ALIADOS ( A0X.WAV A0Y.WAV ) .SMITH ( S0X.WAV ) ]\n"
                           "    .SONIDOS_ANTES_SMITH [ .ALIADOS ( A1X.WAV A1Y.WAV ) .SMITH ( S1X.WAV S1Y.WAV ) ]\n"
                           "    .SONIDOS_ESPERANDO_HUIDA [ .ALIADOS ( A2X.WAV ) ]\n"
                           "    .SONIDOS_INVASION [ ] ] ]";

// Adds a story radio built from kRadio, with its owner and two users. The listener is also added
// for SMIT, the event the radio launches itself. ALIA, CODI and HUID are not given to the
// listener, so they never appear in its list.
class RadiosHistoria : public RadiosSimples {
protected:
    void SetUp() override {
        RadiosSimples::SetUp();
        ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("SMIT"), &oyente), 0);
        RegistraBichos(mundo, {&dueno});
        ASSERT_EQ(c.Init(Nodo(kRadio)), 0);
        ASSERT_EQ(c.SetBicho(&dueno), 0);
        // The user's type decides which list it hears: type 0 gets the names under .ALIADOS, and
        // TPB_CHUSMA those under .SMITH.
        usuario.tipo = 0;
        chusma.tipo = TPB_CHUSMA;
    }
    void TearDown() override {
        // The radio is a member of the fixture and not a heap object, so the owner lets go of it
        // before the base class empties the world.
        dueno.compor = nullptr;
        RadiosSimples::TearDown();
    }
    ComporRadio c;
    Bicho dueno{"RADIO_PUERTO"}, usuario{"USUARIO"}, chusma{"CHUSMA"};
};

} // namespace

using RadiosHistoriaLectura = PruebaNodosMsb;

TEST_F(RadiosHistoriaLectura, LoQueFaltaOSaleDeSuCarpetaNoSeLee) {
    // Each row is a script and the result Init must give, 0 for accepted and 1 for refused. A
    // phase block that is missing is refused, while one that is present but empty is accepted. The
    // rows with a parent folder, a drive or a leading slash put their file in different blocks, so
    // the path check has to cover more than the first list.
    struct Caso {
        const char* texto;
        int resultado;
    } casos[] = {
        {"[ .EVENTO_CODIGOS CODI ]", 1},
        {"[ .CONFIG_SONIDOS [ .SONIDOS_INICIALES [ ] .SONIDOS_ANTES_SMITH [ ] .SONIDOS_ESPERANDO_HUIDA [ ] ] ]", 1},
        {"[ .CONFIG_SONIDOS [ .SONIDOS_INICIALES [ ] .SONIDOS_ANTES_SMITH [ ] .SONIDOS_ESPERANDO_HUIDA [ ]"
         " .SONIDOS_INVASION [ ] ] ]",
         0},
        // 20 characters fit, 21 do not.
        {"[ .CONFIG_SONIDOS [ .SONIDOS_INICIALES [ .ALIADOS ( ABCDEFGHIJKLMNOP.WAV ) ] .SONIDOS_ANTES_SMITH [ ]"
         " .SONIDOS_ESPERANDO_HUIDA [ ] .SONIDOS_INVASION [ ] ] ]",
         0},
        {"[ .CONFIG_SONIDOS [ .SONIDOS_INICIALES [ .ALIADOS ( ABCDEFGHIJKLMNOPQ.WAV ) ] .SONIDOS_ANTES_SMITH [ ]"
         " .SONIDOS_ESPERANDO_HUIDA [ ] .SONIDOS_INVASION [ ] ] ]",
         1},
        {"[ .CONFIG_SONIDOS [ .DIRECTORIO \"../\" .SONIDOS_INICIALES [ ] .SONIDOS_ANTES_SMITH [ ]"
         " .SONIDOS_ESPERANDO_HUIDA [ .SMITH ( X.WAV ) ] .SONIDOS_INVASION [ ] ] ]",
         1},
        {"[ .CONFIG_SONIDOS [ .DIRECTORIO \"C:\" .SONIDOS_INICIALES [ ] .SONIDOS_ANTES_SMITH [ ]"
         " .SONIDOS_ESPERANDO_HUIDA [ ] .SONIDOS_INVASION [ .ALIADOS ( X.WAV ) ] ] ]",
         1},
        {"[ .CONFIG_SONIDOS [ .DIRECTORIO \"/DATA/\" .SONIDOS_INICIALES [ .ALIADOS ( X.WAV ) ]"
         " .SONIDOS_ANTES_SMITH [ ] .SONIDOS_ESPERANDO_HUIDA [ ] .SONIDOS_INVASION [ ] ] ]",
         1},
        {"[ .CONFIG_SONIDOS [ .SONIDOS_INICIALES [ .ALIADOS ( \"../X.WAV\" ) ]"
         " .SONIDOS_ANTES_SMITH [ ] .SONIDOS_ESPERANDO_HUIDA [ ] .SONIDOS_INVASION [ ] ] ]",
         1},
    };
    for (const Caso& k : casos) {
        ComporRadio c;
        EXPECT_EQ(c.Init(Nodo(k.texto)), k.resultado) << k.texto;
        // A refused script must also leave the radio inactive, so the return value and IsActivo
        // have to agree on every row.
        EXPECT_EQ(c.IsActivo(), k.resultado == 0) << k.texto;
    }
    // Directory and name together: 99 characters pass, 100 do not.
    char ruta[ComporRadio::kLargoRuta + 1];
    const std::string dir79(79, 'D');
    EXPECT_TRUE(ComporRadio::RutaMensaje(dir79.c_str(), std::string(20, 'F').c_str(), ruta));
    EXPECT_EQ(std::string(ruta), dir79 + std::string(20, 'F'));
    // 79 + 21 makes 100, one too many. The buffer still holds the 99 characters of the call
    // before, so the empty result shows that a refusal clears it and a caller can't go on with an
    // old path.
    EXPECT_FALSE(ComporRadio::RutaMensaje(dir79.c_str(), std::string(21, 'F').c_str(), ruta));
    EXPECT_STREQ(ruta, "");
}

TEST_F(RadiosHistoria, LosEventosMuevenLasFasesYSoloElQueTieneElControlLanzaElSuyo) {
    EXPECT_EQ(dueno.tipo, ComporRadio::kTipoRadio);
    EXPECT_TRUE(dueno.flagsB & ComporRadio::kFlagRadio);
    EXPECT_EQ(dueno.datosTipo, nullptr);
    // Registered for its two events on the first update only.
    dueno.compor = &c;
    c.Update();
    c.Update();
    EXPECT_EQ(c.registrado, 1);
    // The ally event does not move the phase. From phase 0 it is the codes event that leads to
    // phase 1.
    mision.LanzaEvento(IdCuatroLetras("ALIA"));
    EXPECT_EQ(c.fase, 0);
    mision.LanzaEvento(IdCuatroLetras("CODI"));
    EXPECT_EQ(c.fase, 1);
    // Without a user nothing; without the control flag it plays and stays.
    c.Mensaje(MSG_USADO, 0);
    c.Mensaje(MSG_USADO, reinterpret_cast<intptr_t>(&usuario));
    EXPECT_EQ(c.fase, 1);
    EXPECT_TRUE(oyente.recibidos.empty());
    usuario.flagsControl = ComporRadio::kFlagControl;
    // With the control flag, a use in phase 1 does two things in the same call: it launches SMIT,
    // which the listener receives, and moves the radio to phase 2.
    c.Mensaje(MSG_USADO, reinterpret_cast<intptr_t>(&usuario));
    EXPECT_EQ(c.fase, 2);
    EXPECT_EQ(oyente.recibidos.size(), 1u);
    // Only phase 1 fires it.
    c.Mensaje(MSG_USADO, reinterpret_cast<intptr_t>(&usuario));
    EXPECT_EQ(oyente.recibidos.size(), 1u);
    mision.LanzaEvento(IdCuatroLetras("HUID"));
    EXPECT_EQ(c.fase, 3);
}

TEST_F(RadiosHistoria, LaHuidaDesdeElPrincipioSuenaComoLaEsperaYCadaUsuarioOyeSuLista) {
    EXPECT_STREQ(c.EligeMensaje(&chusma), "S0X.WAV");
    // The message is handed straight to the radio, so this test needs no Update to register it
    // first. The escape event jumps from phase 0 to 3 without passing through 1 and 2.
    c.Mensaje(MSG_EVENTO_MISION, IdCuatroLetras("HUID"));
    EXPECT_EQ(c.fase, 3);
    EXPECT_EQ(c.GetLista(3, &usuario), c.GetLista(2, &usuario));
    EXPECT_STREQ(c.EligeMensaje(&usuario), "A2X.WAV");
    // kRadio has no .SMITH names for the wait before the escape, and phase 3 shares that block, so
    // the crowd person gets a null name and not an empty one.
    EXPECT_EQ(c.EligeMensaje(&chusma), nullptr);
    // An empty list plays nothing and a use there changes nothing.
    c.Mensaje(MSG_USADO, reinterpret_cast<intptr_t>(&chusma));
    EXPECT_EQ(c.mensajeSonando, 0);
    EXPECT_EQ(c.fase, 3);
    // Two or more entries: the generator seeded with "RADIO" picks; one entry takes none of it.
    c.fase = 1;
    Aleatorio a;
    a.SetSemillaNombre("RADIO");
    // The test's generator runs in step with the radio's, one Next per pick from the two-name
    // list, and the remainder by 2 is the index. The phase 3 pick in between has one name. If it
    // took a number too, the radio would run ahead and later rounds would stop matching. The
    // earlier picks in this test also had one name or none, so both start level.
    for (int i = 0; i < 6; i++) {
        const char* esperados[2] = {"S1X.WAV", "S1Y.WAV"};
        EXPECT_STREQ(c.EligeMensaje(&chusma), esperados[a.Next() % 2]) << i;
        c.fase = 3;
        EXPECT_STREQ(c.EligeMensaje(&usuario), "A2X.WAV");
        c.fase = 1;
    }
}

TEST_F(RadiosHistoria, GrabaCargaYRechazaLoQueNoCuadra) {
    c.fase = 2;
    c.registrado = 1;
    c.EligeMensaje(&chusma);
    StreamGrabacionEscritura w(512, 512);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    dueno.tipo = 0;
    ComporRadio copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.fase, 2);
    EXPECT_EQ(copia.eventoAliado, IdCuatroLetras("ALIA"));
    EXPECT_STREQ(copia.directorio, "DATA/RADIO/");
    EXPECT_EQ(copia.GetLista(1, &chusma).size(), 2u);
    EXPECT_EQ(dueno.tipo, ComporRadio::kTipoRadio);
    ASSERT_TRUE(copia.aleatorio);
    // The seed travels in the block, so a loaded radio goes on with the same sequence of picks.
    // The assert before it stops the test if there is no generator, since this line dereferences
    // it.
    EXPECT_EQ(copia.aleatorio->GetSemilla(), c.aleatorio->GetSemilla());
    StreamGrabacionEscritura w2(512, 512);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    for (size_t largo = 1; largo < bytes.size(); largo++) {
        ComporRadio x;
        auto rr = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << largo;
    }
    // Offsets after the base part (active byte and owner reference): the 105 fixed bytes, then the
    // ten counts, then the lists.
    // Nine entries: phase 3 holds phase 2's.
    const size_t base = bytes.size() - (105 + 40 + 10 * 4 + 21 * 9 + 4 + 9);
    // Each row overwrites a few bytes of a good block at one position. Numbers are little-endian.
    // The first list starts at 145, after the 105 fixed bytes and the 40 of counts. The count of 3
    // can't match, as no list in kRadio has more than two names. Writing "../" over the directory
    // turns DATA/RADIO/ into ../A/RADIO/, and the last row replaces the terminator of the first
    // name.
    struct Caso {
        size_t pos;
        std::vector<uint8_t> valor;
        const char* por;
    } casos[] = {
        {base + 100, {5, 0, 0, 0}, "phase 5"},
        {base + 104, {2}, "registered byte 2"},
        {base + 105, {3, 0, 0, 0}, "count differs from its list"},
        {base + 145, {0xFF, 0xFF, 0xFF, 0x7F}, "huge list count"},
        {base + 20, {'.', '.', '/'}, "directory leaving its folder"},
        {base + 145 + 4, {'.', '.', '/'}, "file leaving its folder"},
        {base + 145 + 4 + 20, {'X'}, "unterminated file name"},
    };
    for (const Caso& k : casos) {
        auto mal = bytes;
        std::copy(k.valor.begin(), k.valor.end(), mal.begin() + long(k.pos));
        ComporRadio x;
        auto rr = Lector(mal);
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << k.por;
        EXPECT_FALSE(x.IsActivo()) << k.por;
        // A refused load must not leave half a radio behind: neither active nor holding a
        // generator.
        EXPECT_FALSE(x.aleatorio) << k.por;
    }
}

TEST_F(MundoPuerto, LaRadioYLosTelefonosDelMuelle) {
    mundo.AplicaColas();
    Bicho* radio = mundo.FindBicho("RADIO_PUERTO");
    ASSERT_NE(radio, nullptr);
    auto* r = dynamic_cast<ComporRadio*>(radio->GetComportamiento());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(radio->tipo, ComporRadio::kTipoRadio);
    // The directory keeps its own trailing separator, since RutaMensaje joins directory and name
    // with nothing between them.
    EXPECT_STREQ(r->directorio, "RADIO\\");
    EXPECT_EQ(r->GetLista(0, nullptr).size(), 2u);
    EXPECT_STREQ(r->GetLista(4, nullptr)[0].data(), "RAD_INV1.WAV");
    // Its first tick registers it for the codes and the escape.
    mundo.Actualiza();
    EXPECT_EQ(r->registrado, 1);
    mundo.mision->LanzaEvento(IdCuatroLetras("CODI"));
    EXPECT_EQ(r->fase, 1);

    Bicho* muelle = mundo.FindBicho("TELEFONO_MUELLE");
    Bicho* caseta = mundo.FindBicho("TELEFONO_CASETA");
    ASSERT_TRUE(muelle && caseta);
    auto* a = dynamic_cast<ComporTelefono*>(muelle->GetComportamiento());
    auto* b = dynamic_cast<ComporTelefono*>(caseta->GetComportamiento());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->info.pareja, caseta);
    EXPECT_EQ(b->info.pareja, muelle);
    EXPECT_EQ(b->llamado, mundo.FindBicho("SOLDADO1"));
    // Needed beside the line above, which would also hold if the soldier did not exist and both
    // sides were null.
    EXPECT_NE(b->llamado, nullptr);
    UsoTelefono uso{mundo.FindBicho("COMANDO"), 1};
    // The use is passed by address, so it has to live until the call returns. Both phones change
    // state within this one call, with no tick in between.
    muelle->NotifyEvento(ComporTelefono::kMsgUsar, reinterpret_cast<intptr_t>(&uso));
    EXPECT_EQ(a->estado, ComporTelefono::LLAMANDO_BUENA);
    EXPECT_EQ(b->estado, ComporTelefono::SONANDO_BUENA);
    EXPECT_FALSE(muelle->flagsB & ComporTelefono::kFlagUsable);
    // Nobody answers: both ends are free again on the 101st tick.
    for (int i = 0; i < 100; i++) mundo.Actualiza();
    EXPECT_EQ(b->estado, ComporTelefono::SONANDO_BUENA);
    mundo.Actualiza();
    EXPECT_EQ(a->estado, ComporTelefono::REPOSO);
    EXPECT_EQ(b->estado, ComporTelefono::REPOSO);
    EXPECT_TRUE(muelle->flagsB & ComporTelefono::kFlagUsable);
}
