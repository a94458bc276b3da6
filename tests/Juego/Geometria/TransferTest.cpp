// Transfers: reading entries, one occupant at a time, the window they open and close, the save block.
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/NombresEstadoLogico.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Follows a Transfer from parsed text through reservation, arrival and departure, together with
// the window it drives and its round trip through a save stream. The fixture builds on the harbour
// world, so names in the entries, such as VE_PUERTO_01, resolve against that world's creatures.
// Nodo supplies the parsed nodes that Load reads, and Ventana gives the behaviour whose open state
// shows what the transfer did. The later tests use the plain harbour fixture to check the cables
// and the position bank that come with the world.
class TransferPuerto : public MundoPuerto {
protected:
    void TearDown() override {
        // The documents go back to g_ParserMsb before the base fixture tears down, while what it
        // set up still stands.
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        MundoPuerto::TearDown();
    }
    // The root returned belongs to its document, so the document is kept in docs and the node
    // stays valid until TearDown. Null means the parser produced no document.
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
        if (!d) return nullptr;
        docs.push_back(d);
        return d->GetRaiz();
    }
    // Gives null both when the creature is missing and when its behaviour is of another type, so
    // callers check the result before use.
    ComporVentana* Ventana() {
        Bicho* v = mundo.FindBicho("VE_PUERTO_01");
        return v ? dynamic_cast<ComporVentana*>(v->GetComportamiento()) : nullptr;
    }
    std::vector<DocumentoMsb*> docs;
};

const char* const kEnVentana =
    "[ .NOMBRE T1 .ANGULO 90 .POS [ .ESC PUERTO1 .XYZ ( 120 240 0 ) ] .ESTADO_LOGICO VENTANA_ABAJO "
    ".TRANSFER VE_PUERTO_01 ]";

TEST_F(TransferPuerto, EntradasQueSeLeenYLasQueFallan) {
    struct Caso {
        const char* nombre;
        const char* texto;
        int esperado;
    };
    // POS may be left out, but once present it needs a known ESC and three numbers. State names
    // must match exactly, capitals included.
    const Caso casos[] = {
        {"completa", kEnVentana, 0},
        {"sin POS", "[ .NOMBRE T2 ]", 0},
        {"estado desconocido", "[ .NOMBRE T3 .ESTADO_LOGICO DE_LADO ]", 1},
        {"estado en minusculas", "[ .NOMBRE T3 .ESTADO_LOGICO normal ]", 1},
        {"POS sin ESC", "[ .POS [ .XYZ ( 120 240 0 ) ] ]", 1},
        {"POS con dos numeros", "[ .POS [ .ESC PUERTO1 .XYZ ( 120 240 ) ] ]", 1},
        {"POS en escenario desconocido", "[ .POS [ .ESC NADA .XYZ ( 120 240 0 ) ] ]", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new Transfer for each case keeps the loaded flag of one case from showing up in the
        // next.
        Transfer t;
        EXPECT_EQ(t.Load(Nodo(c.texto)), c.esperado);
        EXPECT_EQ(t.IsCargado(), c.esperado == 0);
    }
    Transfer t;
    ASSERT_EQ(t.Load(Nodo(kEnVentana)), 0);
    EXPECT_TRUE(t.IsNombrado());
    // Angles divide a full turn into 2^32 steps, so 90 degrees is a quarter of that, 0x40000000.
    EXPECT_EQ(t.GetAngulo(), 0x40000000u);
    EXPECT_EQ(t.GetEstadoLogico(), 3);
    EXPECT_EQ(t.GetAsociado(), mundo.FindBicho("VE_PUERTO_01"));
    EXPECT_GE(t.GetIndiceSector(), 0);
    Transfer vacio;
    // A null node counts as a successful, empty load: the transfer is marked loaded but has no
    // sector, shown by -1.
    EXPECT_EQ(vacio.Load(nullptr), 0);
    EXPECT_TRUE(vacio.IsCargado());
    EXPECT_EQ(vacio.GetIndiceSector(), -1);
}

// A list of any other length does not make Load fail; the entry loads and its target zone stays
// null.
TEST_F(TransferPuerto, ZonaTargetSoloConDosElementos) {
    struct Caso {
        const char* lista;
        bool hay;
    };
    const Caso casos[] = {{"( MUELLE PUERTO1 )", true}, {"( MUELLE )", false}, {"( MUELLE PUERTO1 X )", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista);
        Transfer t;
        ASSERT_EQ(t.Load(Nodo(std::string("[ .ZONA_TARGET ") + c.lista + " ]")), 0);
        EXPECT_EQ(t.GetZonaTarget() != nullptr, c.hay);
    }
}

TEST_F(TransferPuerto, UnSoloOcupanteYLaVentanaSoloSeCierraTrasLlegar) {
    ComporVentana* v = Ventana();
    ASSERT_NE(v, nullptr);
    Bicho a("A"), b("B");
    Transfer t;
    ASSERT_EQ(t.Load(Nodo(kEnVentana)), 0);

    EXPECT_EQ(t.ocupante, 0u);
    t.Reserva(&a);
    // The place is already held by a, so this second reservation changes nothing.
    t.Reserva(&b);
    EXPECT_EQ(t.GetOcupante(), &a);
    EXPECT_EQ(t.ocupante, 1u); // a reserved place is taken for the name list
    EXPECT_STREQ(t.GetNombreOcupante(), "A");
    // Only the holder can free the place. A call for b leaves both a and its pending arrival as
    // they were.
    t.Deja(&b);
    EXPECT_EQ(t.GetOcupante(), &a);
    EXPECT_TRUE(t.IsLlegadaPendiente());

    // Opened by someone else, left before arriving: stays open.
    v->Abre();
    t.Deja(&a);
    EXPECT_EQ(t.GetOcupante(), nullptr);
    EXPECT_EQ(t.ocupante, 0u);
    EXPECT_TRUE(v->IsAbierta());

    // Shutting the window first means that finding it open after Llega must come from the
    // transfer, and that Deja then has something to close.
    v->Cierra();
    t.Reserva(&a);
    t.Llega();
    EXPECT_TRUE(v->IsAbierta());
    t.Deja(&a);
    EXPECT_FALSE(v->IsAbierta());

    // Ocupa takes the place and arrives in one step: nothing stays pending and the window opens at
    // once, so the matching Deja closes it.
    t.Ocupa(&b);
    EXPECT_EQ(t.GetOcupante(), &b);
    EXPECT_FALSE(t.IsLlegadaPendiente());
    EXPECT_TRUE(v->IsAbierta());
    t.Deja(&b);
    EXPECT_FALSE(v->IsAbierta());
}

// The associated creature must exist here, otherwise the test would only cover a transfer without
// one. Occupying and leaving still work normally.
TEST_F(TransferPuerto, ConAsociadoQueNoEsVentanaNiPuertaNoHaceNada) {
    Transfer t;
    ASSERT_EQ(t.Load(Nodo("[ .TRANSFER CAMION1 ]")), 0);
    ASSERT_NE(t.GetAsociado(), nullptr);
    Bicho a("A");
    t.Ocupa(&a);
    EXPECT_EQ(t.GetOcupante(), &a);
    t.Deja(&a);
    EXPECT_EQ(t.GetOcupante(), nullptr);
}

TEST_F(TransferPuerto, PosicionDeVentanaYBloqueGrabado) {
    Transfer t;
    ASSERT_EQ(t.Load(Nodo(kEnVentana)), 0);
    // Takes x and y from the associated creature, in place of those given in the entry.
    t.AjustaPosicionVentana();
    Bicho* v = mundo.FindBicho("VE_PUERTO_01");
    EXPECT_FLOAT_EQ(t.GetPosicion().x, v->pos[0]);
    EXPECT_FLOAT_EQ(t.GetPosicion().y, v->pos[1]);
    // Reserving without arriving is what sets the pending byte checked in the block below.
    t.Reserva(mundo.FindBicho("COMANDO"));

    StreamGrabacionEscritura w(256, 256);
    // The first argument picks the direction: 1 writes the entry, 0 reads it back.
    ASSERT_EQ(t.SerializaEntrada(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // Guards the fixed offsets read below, the highest of which is 100.
    ASSERT_GT(bytes.size(), 112u);
    EXPECT_EQ(bytes[0], 1);   // loaded
    EXPECT_EQ(bytes[2], 1);   // arrival pending
    EXPECT_EQ(bytes[99], 0);  // padding
    EXPECT_EQ(bytes[100], 3); // logical state

    Transfer leido;
    auto r = Lector(bytes);
    ASSERT_EQ(leido.SerializaEntrada(0, r.get()), 0);
    EXPECT_STREQ(leido.GetNombre(), "T1");
    // Reading restores the name at once but leaves the occupant unset. ResuelveReferencias then
    // finds the creature in the world and brings the occupied count up to 1, so it has to run
    // after the read.
    EXPECT_EQ(leido.GetOcupante(), nullptr);
    EXPECT_EQ(leido.ocupante, 0u);
    leido.ResuelveReferencias();
    EXPECT_EQ(leido.GetOcupante(), mundo.FindBicho("COMANDO"));
    EXPECT_EQ(leido.ocupante, 1u);
    EXPECT_EQ(leido.GetAsociado(), v);

    // Fifty bytes end before the logical state at offset 100, so the read must report failure with
    // 1.
    std::vector<uint8_t> corto(bytes.begin(), bytes.begin() + 50);
    auto rc = Lector(corto);
    EXPECT_EQ(Transfer().SerializaEntrada(0, rc.get()), 1);
}

TEST(EstadosLogicos, NombresYVentanas) {
    EXPECT_EQ(GetEstadoLogico("BUSCANDO_EN_VENTANA"), 11);
    EXPECT_EQ(GetEstadoLogico("NORMAL"), 0);
    EXPECT_EQ(GetEstadoLogico("Normal"), -1);
    EXPECT_STREQ(GetNombreEstadoLogico(12), "INVALIDO");
    int ventanas = 0;
    for (int32_t i = 0; i < kNumEstadosLogicos; i++) {
        // The round trip also proves the names distinct: two states sharing a name would both map
        // to one index, and one of them would fail.
        EXPECT_EQ(GetEstadoLogico(GetNombreEstadoLogico(i)), i);
        ventanas += IsEstadoVentana(i) ? 1 : 0;
    }
    EXPECT_EQ(ventanas, 4);
}

} // namespace

namespace {

TEST_F(MundoPuerto, ElPuertoTraeSusCablesYTransfers) {
    ASSERT_EQ(mundo.cables.size(), 3u);
    // The quay's line is drawn over the first view; the other two are not.
    const Cable* muelle = mundo.FindCable("CABLE_MUELLE");
    ASSERT_NE(muelle, nullptr);
    EXPECT_TRUE(muelle->IsPintadoDinamico());
    EXPECT_EQ(muelle->GetNumNodos(), 3u);
    Cable* electrico = mundo.FindCable("CABLE_ELECTRICO");
    Cable* tendido = mundo.FindCable("CABLE_TENDIDO");
    ASSERT_TRUE(electrico && tendido);
    EXPECT_TRUE(electrico->IsCargado() && tendido->IsCargado());
    EXPECT_TRUE(electrico->IsElectrificado());
    EXPECT_FLOAT_EQ(electrico->GetElasticidad(), 8);
    EXPECT_EQ(tendido->GetNumNodos(), 3u);
    // True asks about the cable's end and false about its start, so the two joined cables name
    // each other from opposite sides.
    EXPECT_EQ(electrico->GetCableUnido(true), tendido);
    EXPECT_EQ(tendido->GetCableUnido(false), electrico);
    // The live wire's end meets the line's first node; the line's start meets the wire's last.
    EXPECT_TRUE(electrico->IsUnidoPorPrimerNodo(true));
    EXPECT_FALSE(tendido->IsUnidoPorPrimerNodo(false));

    ASSERT_NE(mundo.gestoresMapa, nullptr);
    BancoPosiciones* banco = mundo.gestoresMapa->bancoPosiciones.get();
    ASSERT_NE(banco, nullptr);
    ASSERT_EQ(banco->GetNumTransfers(), 6); // the guards' two, the quay walk's three and the far bank's escape point
    Transfer* ventana = banco->FindTransfer("pos_ventana_puerto");
    ASSERT_NE(ventana, nullptr);
    Bicho* v = mundo.FindBicho("VE_PUERTO_01");
    EXPECT_EQ(ventana->GetAsociado(), v);
    // The test never calls AjustaPosicionVentana; the world's own loading has already placed this
    // transfer at its window.
    EXPECT_FLOAT_EQ(ventana->GetPosicion().x, v->pos[0]);
    EXPECT_NE(banco->FindTransfer("POS_MUELLE")->GetZonaTarget(), nullptr);

    bool chispa = false;
    for (int i = 0; i < 30; i++) {
        mundo.Actualiza();
        // A spark need not be active on every update, so the flag remembers whether one was seen
        // in any of the 30.
        chispa = chispa || electrico->GetChispasActivas() > 0;
    }
    EXPECT_TRUE(chispa);
    EXPECT_EQ(tendido->GetChispasActivas(), 0);
}

// The bank is the world's name list, in file order and without regard to case, also after a
// restore makes its entries anew.
TEST_F(MundoPuerto, ElBancoEsLaListaDeNombresDelMundo) {
    BancoPosiciones* banco = mundo.gestoresMapa ? mundo.gestoresMapa->bancoPosiciones.get() : nullptr;
    ASSERT_NE(banco, nullptr);
    ASSERT_EQ(mundo.GetGestorNombres(), banco);
    EXPECT_EQ(banco->GetNum(), banco->GetNumTransfers());
    EXPECT_EQ(mundo.GetGestorNombres()->FindPorNombre("paseo_medio"), banco->FindTransfer("PASEO_MEDIO"));
    EXPECT_EQ(mundo.GetGestorNombres()->FindPorNombre("NO_EXISTE"), nullptr);
    EXPECT_EQ(mundo.GetGestorNombres()->FindPorNombre(nullptr), nullptr);

    Bicho* comando = mundo.FindBicho("COMANDO");
    // Occupied before saving, so that the restored entry has an occupant to recover.
    banco->FindTransfer("POS_MUELLE")->Ocupa(comando);
    StreamGrabacionEscritura w(1024, 1024);
    ASSERT_EQ(banco->Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    BancoPosiciones leido;
    auto r = Lector(bytes);
    ASSERT_EQ(leido.Serializa(0, r.get()), 0);
    ASSERT_EQ(leido.GetNum(), banco->GetNum());
    EntradaNombre* muelle = leido.FindPorNombre("POS_MUELLE");
    ASSERT_NE(muelle, nullptr);
    // The name list and the bank hand out the same object, and index 1 keeps its place from the
    // file order.
    EXPECT_EQ(muelle, leido.GetTransfer(1));
    leido.GetTransfer(1)->ResuelveReferencias();
    EXPECT_EQ(muelle->ocupante, 1u);

    // A block cut in its last entry leaves the list empty, not pointing at freed entries.
    std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 10);
    auto rc = Lector(corto);
    // Reads into the bank that the earlier restore filled, so the empty list afterwards shows that
    // a failed read drops the old entries too.
    EXPECT_EQ(leido.Serializa(0, rc.get()), 1);
    EXPECT_EQ(leido.GetNum(), 0);
    EXPECT_EQ(leido.FindPorNombre("POS_MUELLE"), nullptr);
}

} // namespace
