// Documents and mission objects: the type codes and item data they give their entity, the radio
// codes' event, the prison papers' kinds, carrying the treasures, and their saved blocks.
#include "comun/ComporRegistrado.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporDocumentos.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using DocumentosPtr = std::unique_ptr<Compor, DestruyeComporRegistrado>;

// A mission event receiver that keeps what it is told.
class DocumentosOyente : public Bicho {
public:
    explicit DocumentosOyente(const char* n) : Bicho(n) {}
    // Replaces the entity's own dispatch, so an event is recorded and goes no further. Repeats are
    // kept, which lets a test tell one firing from two by the size of the list.
    void NotifyEvento(int32_t evento, intptr_t) override { recibidos.push_back(evento); }
    std::vector<int32_t> recibidos;
};

// All the tests hang their behaviours on the single entity dueno, so a behaviour has to let go of
// it with QuitaBicho before another one is read or loaded onto it.
class ComporDocumentosPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Registered before anything is saved: the load tests expect a reference in a block to
        // come back as one of these same objects.
        RegistraBichos(mundo, {&dueno, &oyente, &aliado, &aleman});
        aliado.bando = BANDO_ALIADO;
        aleman.bando = BANDO_ALEMAN;
        // This 40 is the value the mirror must later put in its owner's first data word.
        ASSERT_TRUE(parametros.Escribe("( TICKS_DESLUMBRADO INT 40 )"));
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        // The receiver listens under RADI, the same code that the radio tests give in
        // .EVENTO_CODIGOS.
        ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("RADI"), &oyente), 0);
    }
    void TearDown() override {
        // dueno is a fixture member and outlives the objects a test hangs on it, such as a local
        // data block or a behaviour. Its pointers are cleared before the world is emptied, so
        // nothing follows them to a dead object.
        dueno.datosTipo = nullptr;
        dueno.compor = nullptr;
        dueno.contenedor = nullptr;
        dueno.remolcador = nullptr;
        VaciaBichos(mundo);
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Made by the registry, read, joined and activated.
    DocumentosPtr Crea(const char* clase, const char* texto) {
        // EXPECT is used in this helper because a fatal assertion can't be used in a function that
        // returns a value. An unknown class gives back an empty pointer, and the callers stop on
        // their own ASSERT_NE.
        DocumentosPtr c(RegistroCompor::Create(clase));
        EXPECT_NE(c, nullptr);
        if (!c) return c;
        // A null text becomes a null node, and Init must still succeed with it: the behaviour then
        // runs on its defaults.
        EXPECT_EQ(c->Init(texto ? Nodo(texto) : nullptr), 0);
        EXPECT_EQ(c->SetBicho(&dueno), 0);
        c->PostInit();
        // A borrowed pointer, as ownership stays with the returned c. It is the path by which
        // dueno.NotifyEvento reaches the behaviour in the message tests.
        dueno.compor = c.get();
        return c;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    Bicho dueno{"DOCUMENTO"};
    Bicho aliado{"ALIADO"};
    Bicho aleman{"ALEMAN"};
    DocumentosOyente oyente{"OYENTE"};
    ParametrosPrueba parametros;
};

} // namespace

TEST_F(ComporDocumentosPrueba, TipoBitsYDatosDelDueno) {
    struct Caso {
        const char* clase;
        const char* texto;
        uint32_t tipo, bits;
        // Expected data words. An empty list means the owner must have no data block at all,
        // whereas {0} means a block whose first word is zero. An event name counts by its first
        // four letters: LIBRO is expected as the code of LIBR.
        std::vector<int32_t> palabras;
    } casos[] = {
        {"ComporEnigma", nullptr, 85, kBitDocumento, {}},
        {"ComporDocsEnigma", nullptr, 89, kBitDocumento, {}},
        {"ComporRodillosEnigma", nullptr, 115, kBitDocumento, {}},
        {"ComporSantoYSena", nullptr, 90, kBitDocumento, {}},
        {"ComporCodigosRadio", "[ .EVENTO_CODIGOS RADI ]", 96, kBitDocumento, {}},
        {"ComporDocsZezidiv",
         "[ .TIPODOC CODEBOOK .EVENTO_A_LANZAR LIBRO ]",
         125,
         kBitDocumento,
         {1, IdCuatroLetras("LIBR")}},
        {"ComporDocsZezidiv", "[ .TIPODOC DOCREF ]", 125, kBitDocumento, {2, 0}},
        {"ComporDocsZezidiv", "[ .TIPODOC DOCMAP ]", 125, kBitDocumento, {4, 0}},
        // Only the exact names count.
        {"ComporDocsZezidiv", "[ .TIPODOC MAPA ]", 125, kBitDocumento, {0, 0}},
        {"ComporDocsZezidiv", "[ .TIPODOC codebook ]", 125, kBitDocumento, {0, 0}},
        {"ComporChichinabo", "[ .ID_CHICHINABO 7 ]", 123, kBitDocumento, {7}},
        {"ComporChichinabo", nullptr, 123, kBitDocumento, {0}},
        {"ComporEspejo", nullptr, 102, kBitDocumento, {40}},
        {"ComporCajaDelOro", nullptr, 79, ComporTesoro::kBitCarga, {}},
        {"ComporMonoOro", nullptr, 118, ComporTesoro::kBitCarga, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.clase) + " " + (c.texto ? c.texto : "-"));
        // The same owner serves all the rows and both fields are compared for exact equality, so
        // what an earlier row set must not remain.
        dueno.flagsC = 0;
        dueno.tipo = 0;
        DocumentosPtr p = Crea(c.clase, c.texto);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(dueno.tipo, c.tipo);
        EXPECT_EQ(dueno.flagsC, c.bits);
        if (c.palabras.empty()) {
            EXPECT_EQ(dueno.datosTipo, nullptr);
        } else {
            ASSERT_NE(dueno.datosTipo, nullptr);
            for (size_t i = 0; i < c.palabras.size(); i++) EXPECT_EQ(dueno.datosTipo->palabras[i], c.palabras[i]) << i;
        }
        // Detaching has to take the data pointer back from the owner, which lives on after p is
        // destroyed at the end of this pass.
        p->QuitaBicho();
        EXPECT_EQ(dueno.datosTipo, nullptr);
    }
}

TEST_F(ComporDocumentosPrueba, ElMapaConservaElTipoDeSuDescripcionYLasClasesSuSecuencia) {
    // Type and data are set before the behaviour arrives, as if the entity already had them. The
    // map must add its document bit and leave both alone, unlike the classes in the table above,
    // which write their own type.
    DatosEspecificos datos;
    dueno.tipo = 64;
    dueno.datosTipo = &datos;
    DocumentosPtr p = Crea("ComporMapaInv", nullptr);
    EXPECT_EQ(dueno.tipo, 64u);
    EXPECT_EQ(dueno.datosTipo, &datos);
    EXPECT_EQ(dueno.flagsC & kBitDocumento, kBitDocumento);
    p->QuitaBicho();
    // A document whose kind is none shows no named sequence.
    EXPECT_STREQ(ComporDocsZezidiv::SecuenciaDeClase(ComporDocsZezidiv::ClaseDeNombre("MAPA")), "");
    // The way back from kind to name: DOCMAP gives kind 4, and kind 4 gives DOCMAP again. MAPA
    // gives kind 0, hence the empty string.
    EXPECT_STREQ(ComporDocsZezidiv::SecuenciaDeClase(ComporDocsZezidiv::ClaseDeNombre("DOCMAP")), "DOCMAP");
    // A null name is treated like an unknown one, not as an error.
    EXPECT_EQ(ComporDocsZezidiv::ClaseDeNombre(nullptr), 0);
    // Before Init the trinket has no number and the mirror the default dazzle.
    EXPECT_EQ(ComporChichinabo().GetNumero(), -1);
    // No Init has run on this temporary, so the 40 from SetUp plays no part. The trinket's -1
    // likewise differs from the 0 that the table expects of one read without .ID_CHICHINABO.
    EXPECT_EQ(ComporEspejo().GetTicksDeslumbrado(), ComporEspejo::kTicksPorDefecto);
}

TEST_F(ComporDocumentosPrueba, LosCodigosDeRadioLanzanSuEventoUnaVezEnManosAliadas) {
    DocumentosPtr p = Crea("ComporCodigosRadio", "[ .EVENTO_CODIGOS RADI ]");
    auto* codigos = dynamic_cast<ComporCodigosRadio*>(p.get());
    ASSERT_NE(codigos, nullptr);
    // Handed to an enemy soldier, or lying loose: nothing.
    dueno.contenedor = &aleman;
    // The message carries no parameter, so the holder can be learnt only from the owner. That is
    // why contenedor is changed before the message is sent.
    dueno.NotifyEvento(MSG_DESPUES_CAMBIO_MANOS, 0);
    dueno.contenedor = nullptr;
    dueno.NotifyEvento(MSG_DESPUES_CAMBIO_MANOS, 0);
    EXPECT_TRUE(oyente.recibidos.empty());
    EXPECT_FALSE(codigos->IsLanzado());
    // From the enemy to an ally: once.
    dueno.contenedor = &aliado;
    dueno.NotifyEvento(MSG_DESPUES_CAMBIO_MANOS, 0);
    EXPECT_EQ(oyente.recibidos.size(), 1u);
    EXPECT_TRUE(codigos->IsLanzado());
    // Going back to the enemy and again to the ally repeats the very change of hands that fired
    // the event, and the count must stay at one.
    dueno.contenedor = &aleman;
    dueno.NotifyEvento(MSG_DESPUES_CAMBIO_MANOS, 0);
    dueno.contenedor = &aliado;
    dueno.NotifyEvento(MSG_DESPUES_CAMBIO_MANOS, 0);
    EXPECT_EQ(oyente.recibidos.size(), 1u);
    // The fired byte survives a save.
    const std::vector<uint8_t> bytes = GrabaBloque(*p);
    // Loading joins the new behaviour to the same entity, so the old one lets go first. The new
    // one gets neither Init nor SetBicho: its state must come from the block.
    p->QuitaBicho();
    DocumentosPtr q(RegistroCompor::Create("ComporCodigosRadio"));
    auto r = Lector(bytes);
    ASSERT_EQ(q->Serializa(0, r.get()), 0);
    EXPECT_TRUE(dynamic_cast<ComporCodigosRadio*>(q.get())->IsLanzado());
    q->QuitaBicho();
}

TEST_F(ComporDocumentosPrueba, ElTesoroSeLlevaYSeDeja) {
    for (const char* clase : {"ComporCajaDelOro", "ComporMonoOro"}) {
        SCOPED_TRACE(clase);
        DocumentosPtr p = Crea(clase, nullptr);
        auto* tesoro = dynamic_cast<ComporTesoro*>(p.get());
        ASSERT_NE(tesoro, nullptr);
        // Put down while not carried: nothing.
        dueno.NotifyEvento(MSG_CARGA_DEJADA, 0);
        EXPECT_FALSE(tesoro->IsLlevado());
        EXPECT_EQ(dueno.remolcador, nullptr);
        // The carrier travels as a pointer in the message parameter. The behaviour keeps it and
        // also writes it to the owner's remolcador, so the two have to change together.
        dueno.NotifyEvento(MSG_CARGA_COGIDA, reinterpret_cast<intptr_t>(&aliado));
        EXPECT_EQ(tesoro->GetPortador(), &aliado);
        EXPECT_EQ(dueno.remolcador, &aliado);
        // A second pick-up while carried is ignored.
        dueno.NotifyEvento(MSG_CARGA_COGIDA, reinterpret_cast<intptr_t>(&aleman));
        EXPECT_EQ(tesoro->GetPortador(), &aliado);
        // The carrier is saved as a reference.
        const std::vector<uint8_t> bytes = GrabaBloque(*p);
        // The block was taken while the ally was carrying. Dropping the treasure before the load
        // proves that the carrier comes from the saved bytes and not from what is left on the
        // owner.
        dueno.NotifyEvento(MSG_CARGA_DEJADA, 0);
        EXPECT_FALSE(tesoro->IsLlevado());
        EXPECT_EQ(dueno.remolcador, nullptr);
        p->QuitaBicho();
        DocumentosPtr q(RegistroCompor::Create(clase));
        auto r = Lector(bytes);
        ASSERT_EQ(q->Serializa(0, r.get()), 0);
        EXPECT_EQ(dynamic_cast<ComporTesoro*>(q.get())->GetPortador(), &aliado);
        q->QuitaBicho();
        // A cut block releases the behaviour.
        DocumentosPtr m(RegistroCompor::Create(clase));
        // With just the last byte gone, the load gets through the earlier fields before it fails,
        // so the release is tested on a half-filled behaviour.
        const std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 1);
        auto rc = Lector(corto);
        EXPECT_EQ(m->Serializa(0, rc.get()), 1);
        EXPECT_FALSE(m->IsActivo());
    }
}

TEST_F(ComporDocumentosPrueba, BloquesGuardadosYValoresFueraDeRangoRechazados) {
    struct Caso {
        const char* clase;
        const char* texto;
        // The class's own bytes after the frame, and a byte among them that makes a bad block
        // (-1: none).
        size_t propios;
        int malo;
    } casos[] = {
        {"ComporEnigma", nullptr, 0, -1},
        {"ComporCodigosRadio", "[ .EVENTO_CODIGOS RADI ]", 8, 1},
        {"ComporDocsZezidiv", "[ .TIPODOC DOCREF .EVENTO_A_LANZAR PAPE ]", 8, 0},
        {"ComporChichinabo", "[ .ID_CHICHINABO 3 ]", 4, -1},
        {"ComporEspejo", nullptr, 4, 3},
    };
    DocumentosPtr vacio(RegistroCompor::Create("ComporEnigma"));
    vacio->Init(nullptr);
    vacio->SetBicho(&dueno);
    // The Enigma class adds no bytes of its own, so its block measures the frame. The frame
    // includes the reference to the owner, so the measure holds for blocks saved with this same
    // dueno.
    const size_t marco = GrabaBloque(*vacio).size();
    vacio->QuitaBicho();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        DocumentosPtr p = Crea(c.clase, c.texto);
        const std::vector<uint8_t> bytes = GrabaBloque(*p);
        ASSERT_EQ(bytes.size(), marco + c.propios);
        const uint32_t tipo = dueno.tipo;
        std::vector<int32_t> antes;
        // Copied before QuitaBicho, which leaves the owner without its data block.
        if (dueno.datosTipo) antes.assign(dueno.datosTipo->palabras, dueno.datosTipo->palabras + 2);
        p->QuitaBicho();
        // Zeroed so that the type compared after the load can't be a leftover.
        dueno.tipo = 0;
        DocumentosPtr q(RegistroCompor::Create(c.clase));
        auto r = Lector(bytes);
        ASSERT_EQ(q->Serializa(0, r.get()), 0);
        EXPECT_EQ(dueno.tipo, tipo);
        if (!antes.empty()) {
            ASSERT_NE(dueno.datosTipo, nullptr);
            EXPECT_EQ(std::vector<int32_t>(dueno.datosTipo->palabras, dueno.datosTipo->palabras + 2), antes);
        }
        // Saving the loaded copy must give the same bytes, which also covers fields that no other
        // check here looks at.
        EXPECT_EQ(GrabaBloque(*q), bytes);
        q->QuitaBicho();
        if (c.malo < 0) continue;
        std::vector<uint8_t> malos = bytes;
        // The length stays right, so a failure comes from the value and not from the end of the
        // stream. 0x83 is 131: as a flag it is neither 0 nor 1, and as the last byte of a
        // little-endian signed word it makes the number negative.
        malos[marco + size_t(c.malo)] = 0x83;
        DocumentosPtr m(RegistroCompor::Create(c.clase));
        auto rm = Lector(malos);
        EXPECT_EQ(m->Serializa(0, rm.get()), 1);
        EXPECT_FALSE(m->IsActivo());
        // m dies at the end of this pass, and the next row tests this pointer to decide whether
        // there are words to compare.
        dueno.datosTipo = nullptr;
    }
}
