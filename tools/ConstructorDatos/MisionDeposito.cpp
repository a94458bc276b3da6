// The depot DEPOSITO: the training ground's squad, ESPIA with a syringe in her backpack and one of
// each small item on the quay between the squad's rows and the pole, in a row from west to east,
// each drawn by its own picture.
#include "ConstructorDatos/MisionDeposito.h"

#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/GrlObjetosSuelo.h"

#include <string>
#include <vector>

namespace {

struct Pieza {
    const char* token;
    const char* compor; // class and keys, "ComporLlave [ ]"
    int peso;           // grams
    const char* figura; // its picture on the ground
};

// Tools and lures first, then the weapons and consumables the squad's actions use.
const std::vector<Pieza>& PiezasDeposito() {
    static const std::vector<Pieza> v = {
        {"LLAVE1", "ComporLlave [ ]", 50, "LLAVE"},
        {"GANZUA1", "ComporGanzua [ ]", 50, "GANZUA"},
        {"PRISMATICOS1", "ComporPrismaticos [ ]", 800, "PRISMATICOS"},
        {"SILBATO1", "ComporSilbato [ .PERRO VAZIRI ]", 30, "SILBATO"},
        {"SOPLETE1", "ComporSoplete [ ]", 3000, "SOPLETE"},
        {"BOTELLA1", "ComporBotella [ ]", 600, "BOTELLA"},
        {"COMIDA_PECES1", "ComporComidaPeces [ .NUM_USOS 2 ]", 100, "COMIDA_PECES"},
        {"JERINGUILLA_SUELO", "ComporJeringuilla [ .NUMDOSIS 1 ]", 50, "JERINGUILLA"},
        {"TENAZAS1", "ComporTenazas [ ]", 700, "TENAZAS"},
        {"PALA1", "ComporPala [ .NUMDEUSOS 3 ]", 1500, "PALA"},
        {"TRAPO1", "ComporTrapo [ .NUMRETALES 1000 .TIPO_TRAPOS RANGO_SOLDADO ]", 200, "TRAPO"},
        {"MOCHILA1", "ComporMochila [ .PROPIETARIO ESPIA ]", 1000, "MOCHILA"},
        {"CAJA1", "ComporCaja [ .CERRADA 1 ]", 4000, "CAJA"},
        {"CAJAFUERTE1", "ComporCajaFuerte [ ]", 90000, "CAJAFUERTE"},
        {"ESPEJO1", "ComporEspejo [ ]", 200, "ESPEJO"},
        {"CEPO1", "ComporCepo [ ]", 3000, "CEPO"},
        {"AMPOLLA1", "ComporAmpolla [ .DATOS ( 1 3 ) ]", 50, "AMPOLLA"},
        {"ARPON1", "ComporArpon [ .ALEMANA 1 .NUMBALAS 3 .NUMUNIDADES 1 ]", 2500, "ARPON"},
        {"BAZOOKA1", "ComporBazooka [ .NUMBALAS 2 .NUMUNIDADES 1 ]", 7000, "BAZOOKA"},
        {"BOMBAGAS1", "ComporBombaGas [ .NUMUNIDADES 1 ]", 600, "BOMBAGAS"},
        {"LANZALLAMAS1",
         "ComporLanzallamas [ .CANT_DE_COMBUSTIBLE 100 .ANCHO_LLAMA 60.0 .LARGO_LLAMA 150.0 .ALTO_LLAMA 60.0 ]", 9000,
         "LANZALLAMAS"},
        {"LATA1", "ComporLataComida [ .NUMUNIDADES 1 ]", 400, "LATA"},
        {"MINACC1",
         "ComporMinaContraCarro [ .NUMUNIDADES 1 .RADIOINI 20.0 .RADIOFIN 200.0 .ALTURA 120.0 .VELEXPANSION 10.0"
         " .DURACION 25 .NUM_BRAZOS 7 .NUM_TROZOS 5 .TROZOS CscTierra ]",
         5000, "MINACC"},
        {"MOLOTOV1", "ComporMolotov [ .NUMUNIDADES 1 ]", 700, "MOLOTOV"},
        {"TIRACHINAS1", "ComporTirachinas [ ]", 200, "TIRACHINAS"},
        {"TRAMPA_FOSO1", "ComporTrampaFoso [ ]", 1000, "TRAMPA_FOSO"},
        {"CAJA_GRANADAS1", "ComporCajaGranadas [ ]", 8000, "CAJA_GRANADAS"},
        {"CAJA_BOTELLAS1", "ComporCajaDeBotellas [ ]", 6000, "CAJA_BOTELLAS"},
        {"DOCS_ENIGMA1", "ComporDocsEnigma [ ]", 50, "DOCS_ENIGMA"},
        {"SANTO_Y_SENA1", "ComporSantoYSena [ ]", 50, "SANTO_Y_SENA"},
        {"CODIGOS_RADIO1", "ComporCodigosRadio [ ]", 50, "CODIGOS_RADIO"},
        {"MAPA_INV1", "ComporMapaInv [ ]", 50, "MAPA_INV"},
        {"DOCS_ZEZIDIV1", "ComporDocsZezidiv [ .TIPODOC CODEBOOK ]", 50, "LIBRO_CLAVES"},
        {"MUNECO1", "ComporMuneco [ ]", 2000, "MUNECO"},
        {"PISTA1", "ComporPista [ ]", 10, "PISTA"},
        {"CAJA_ORO1", "ComporCajaDelOro [ ]", 20000, "CAJA_ORO"},
        {"MONO_ORO1", "ComporMonoOro [ ]", 5000, "MONO_ORO"},
        {"GENERICO1", "ComporGenerico [ ]", 100, "GENERICO"},
        {"CHICHINABO1", "ComporChichinabo [ .ID_CHICHINABO 1 ]", 20, "CHICHINABO"},
        {"ENIGMA1", "ComporEnigma [ ]", 50, "ENIGMA"},
    };
    return v;
}

std::string Objeto(const std::string& token, const std::string& compor, int peso, int x, int y,
                   const std::string& animador = {}) {
    // A lure thrown back into the world takes the lists it had: it falls only when it is updated.
    const bool lanzable = token == "BOTELLA1";
    return "  [ .TOKEN " + token + (lanzable ? " .LISTAS ( SELE VISI EJEC )" : " .LISTAS ( SELE VISI )") +
           " .POS [ .ESC PUERTO1 .XYZ ( " + std::to_string(x) + " " + std::to_string(y) +
           " 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS " + std::to_string(peso) +
           "\n    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )"
           " .COLORPUNTOLIBRETA OBJETO\n    .COMPORTAMIENTO ( " +
           compor + " )" + (animador.empty() ? "" : "\n    " + animador) + " ]\n";
}

} // namespace

std::string TextoMisionDepositoDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // ESPIA's backpack holds the syringe.
    const size_t e = t.find("  [ .TOKEN ESPIA ");
    const std::string contenedor = ".CONTENEDOR 1";
    const size_t c = e == std::string::npos ? e : t.find(contenedor, e);
    if (c == std::string::npos) return {};
    std::string jeringuilla = Objeto("JERINGUILLA1", "ComporJeringuilla [ .NUMDOSIS 3 ]", 50, 0, 0);
    jeringuilla.replace(jeringuilla.find(".LISTAS ( SELE VISI ) "), 22, "");
    t.insert(c + contenedor.size(), " .BICHOS (\n" + jeringuilla + "    )");
    // The rows of items, 20 apart from x 510 at y 250 and 270.
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    std::string fila = "  # The depot's items in a row between the squad and the pole.\n";
    int i = 0;
    for (const Pieza& k : PiezasDeposito()) {
        fila += Objeto(k.token, k.compor, k.peso, 510 + 20 * (i % 10), 250 + 20 * (i / 10), AnimadorSuelo(k.figura));
        i++;
    }
    t.insert(p, fila);
    return t;
}

std::string TextoMisionLegajoDemo() {
    std::string t = TextoMisionDepositoDemo();
    // ESPIA's backpack holds the map papers too, beside her syringe.
    const size_t e = t.find("  [ .TOKEN ESPIA ");
    const std::string bichos = ".BICHOS (\n";
    const size_t b = e == std::string::npos ? e : t.find(bichos, e);
    if (b == std::string::npos) return {};
    std::string mapa =
        Objeto("DOCS_MAPA1", "ComporDocsZezidiv [ .TIPODOC DOCMAP ]", 50, 0, 0, AnimadorSuelo("LIBRO_CLAVES"));
    mapa.replace(mapa.find(".LISTAS ( SELE VISI ) "), 22, "");
    t.insert(b + bichos.size(), mapa);
    // A code book on the quay south-west of her, within reach.
    const std::string antes = "  # The depot's items in a row";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    t.insert(p, Objeto("DOCS_LIBRO1", "ComporDocsZezidiv [ .TIPODOC CODEBOOK ]", 50, 560, 220,
                       AnimadorSuelo("LIBRO_CLAVES")));
    return t;
}

std::string TextoMisionRelicarioDemo() {
    std::string t = TextoMisionDepositoDemo();
    // ESPIA's backpack holds a collectable of the mission beside her syringe.
    const size_t e = t.find("  [ .TOKEN ESPIA ");
    const std::string bichos = ".BICHOS (\n";
    const size_t b = e == std::string::npos ? e : t.find(bichos, e);
    if (b == std::string::npos) return {};
    std::string reliquia =
        Objeto("RELIQUIA1", "ComporChichinabo [ .ID_CHICHINABO 2 ]", 20, 0, 0, AnimadorSuelo("CHICHINABO"));
    reliquia.replace(reliquia.find(".LISTAS ( SELE VISI ) "), 22, "");
    // Its backpack picture, the medallion the inventory window shows.
    const std::string celdas = ".DIMBICHOY 1 ]";
    reliquia.replace(reliquia.find(celdas), celdas.size(), ".DIMBICHOY 1 .GFX \"CCHICHINABO\" ]");
    t.insert(b + bichos.size(), reliquia);
    return t;
}
