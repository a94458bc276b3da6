// Item macros: each is an entity description with its token and position as parameters, an
// item behaviour and its keys, or the item's data words (the list "DATOS") for the stand-ins.
#include "ConstructorDatos/EscritorMacros.h"

#include "ConstructorDatos/Ordenes.h"

#include <cstdio>

namespace {

struct Objeto {
    const char* nombre;
    const char* compor;
    const char* parametros; // extra "* PARAM" lines
    const char* datos;      // the data words, or the behaviour's keys when it starts with "." (none when empty); may
                            // use the parameters
    int peso;               // grams
    int dimX, dimY;
    const char* icono = nullptr;  // the backpack icon; none when the behaviour names it
    const char* listas = nullptr; // the world lists the item starts in; none when null (a lure, which falls
                                  // only when updated, is in EJEC)
};

// Word 0..: as the stacking rules read them (counts, ammunition, weapon type numbers).
const Objeto kObjetos[] = {
    {"BOTIQUIN", "ComporBotiquin", "* PARAM CantDeDosis 1\n", ".CANT_DE_DOSIS $CantDeDosis", 500, 1, 1, "CMALETIN"},
    {"TABACO", "ComporTabaco", "* PARAM NumCigarros 20\n* PARAM Paquetes 1\n",
     ".NUMCIGARROS $NumCigarros .NUMUNIDADES $Paquetes", 50, 1, 1, "CTABACO", "VISI EJEC"},
    {"GRANADA", "ComporGranada", "* PARAM Cantidad 1\n", ".NUMUNIDADES $Cantidad", 600, 1, 1, "CGRANA"},
    // Mines: the seven explosion keys are required.
    {"MINA", "ComporMina", "* PARAM Minas 1\n",
     ".NUMUNIDADES $Minas .RADIOINI 10.0 .RADIOFIN 120.0 .ALTURA 80.0 .VELEXPANSION 8.0 .DURACION 20 .NUM_BRAZOS 5"
     " .NUM_TROZOS 3 .TROZOS CscTierra",
     2000, 2, 1, "CMINA"},
    {"MINACONTRACARRO", "ComporMinaContraCarro", "* PARAM Minas 1\n",
     ".NUMUNIDADES $Minas .RADIOINI 20.0 .RADIOFIN 200.0 .ALTURA 120.0 .VELEXPANSION 10.0 .DURACION 25 .NUM_BRAZOS 7"
     " .NUM_TROZOS 5 .TROZOS CscTierra",
     5000, 2, 2, "CMINACONTRACARRO"},
    // The grenadier's grenades, carried by a soldier who throws them.
    {"GRANADAGRANADERO", "ComporGranadaGranadero", "", "", 600, 1, 1, "CGRANA"},
    {"MOLOTOV", "ComporMolotov", "* PARAM Cantidad 1\n", ".NUMUNIDADES $Cantidad", 700, 1, 2, "CMOLOTOV"},
    {"AMPOLLAVENENO", "ComporAmpolla", "* PARAM Cantidad 1\n", "$Cantidad 3", 50, 1, 1, "CAMPOLLA"},
    // Firearms: ALEMANA makes the bullets counted (an allied weapon's are unlimited).
    {"PISTOLAALEMANA", "ComporPistola", "* PARAM Municion 8\n",
     ".ALEMANA 1 .NUMBALAS $Municion .NUMUNIDADES 1 .ARMAJAPO 0", 900, 2, 1, "CPISTALE"},
    {"PISTOLAJAPO", "ComporPistola", "* PARAM Municion 8\n",
     ".ALEMANA 1 .NUMBALAS $Municion .NUMUNIDADES 1 .ARMAJAPO 1", 900, 2, 1, "CPISTJAPO"},
    {"RIFLEALEMAN", "ComporRifle", "* PARAM Municion 5\n", ".ALEMANA 1 .NUMBALAS $Municion .NUMUNIDADES 1 .ARMAJAPO 0",
     4000, 4, 1, "CRIFLEAL"},
    // The allied rifle, as a crowd person of the allied side gets it.
    {"RIFLE", "ComporRifle", "* PARAM Municion 5\n", ".ALEMANA 0 .NUMBALAS $Municion .NUMUNIDADES 1 .ARMAJAPO 0", 4000,
     4, 1, "CRIFLEAL"},
    {"RIFLEJAPO", "ComporRifle", "* PARAM Municion 5\n", ".ALEMANA 1 .NUMBALAS $Municion .NUMUNIDADES 1 .ARMAJAPO 1",
     4000, 4, 1, "CRIFLEJAPO"},
    {"RIFLEFRANCOAL", "ComporRifleFranco", "* PARAM Municion 5\n", ".NUMBALAS $Municion .NUMUNIDADES 1 .ARMAJAPO 0",
     4500, 4, 1, "CRIFLEFA"},
    {"RIFLEFRANCOJA", "ComporRifleFranco", "* PARAM Municion 5\n", ".NUMBALAS $Municion .NUMUNIDADES 1 .ARMAJAPO 1",
     4500, 4, 1, "CRIFLEFJ"},
    {"METRALLETAALEMANA", "ComporMetralleta", "* PARAM Municion 32\n", ".ALEMANA 1 .NUMBALAS $Municion .NUMUNIDADES 1",
     4200, 3, 1, "CMETRALL"},
    {"ARPONALEMAN", "ComporArpon", "* PARAM Municion 3\n", ".ALEMANA 1 .NUMBALAS $Municion .NUMUNIDADES 1", 2500, 3, 1,
     "CARPON"},
    {"BAZOOKA", "ComporBazooka", "* PARAM Municion 2\n", ".NUMBALAS $Municion .NUMUNIDADES 1", 7000, 4, 1, "CBAZOKA"},
    {"LANZALLAMAS", "ComporLanzallamas", "* PARAM Combustible 100\n",
     ".CANT_DE_COMBUSTIBLE $Combustible .ANCHO_LLAMA 60.0 .LARGO_LLAMA 150.0 .ALTO_LLAMA 60.0", 9000, 3, 2, "CLANZALL"},
    {"TIRACHINAS", "ComporTirachinas", "", "", 200, 1, 1, "CTIRACHINAS"},
    {"CARGADORPISTOLA", "ComporCargador", "* PARAM Balas 8\n",
     ".NUMBALAS $Balas .NUMUNIDADES 1 .TIPO_CARGADOR CARGADOR_PISTOLA", 200, 1, 1, "CCARGAP"},
    {"CARGADORRIFLE", "ComporCargador", "* PARAM Balas 5\n",
     ".NUMBALAS $Balas .NUMUNIDADES 1 .TIPO_CARGADOR CARGADOR_RIFLE", 200, 1, 1, "CCARGA"},
    {"CARGADORRIFLECORTO", "ComporCargador", "* PARAM Balas 10\n",
     ".NUMBALAS $Balas .NUMUNIDADES 1 .TIPO_CARGADOR CARGADOR_RIFLECORTO", 200, 1, 1, "CCARGARC"},
    {"CARGADORZETA", "ComporCargador", "* PARAM Balas 32\n",
     ".NUMBALAS $Balas .NUMUNIDADES 1 .TIPO_CARGADOR CARGADOR_ZETA", 300, 1, 1, "CCARGAZ"},
    {"CARGADORARPON", "ComporCargador", "* PARAM Balas 3\n",
     ".NUMBALAS $Balas .NUMUNIDADES 1 .TIPO_CARGADOR CARGADOR_ARPON", 300, 1, 1, "CCARGAA"},
    // The knife reads no keys.
    {"CUCHILLO", "ComporCuchillo", "", "", 300, 1, 2, "CCUCHI"},
    // The mine detector's reach is the global "RADIO_DETECTOR_MINAS".
    {"DETECTOR", "ComporDetector", "", "", 2500, 2, 1, "CDETEC"},
    {"CARGADORBAZOOKA", "ComporCargador", "* PARAM Balas 2\n",
     ".NUMBALAS $Balas .NUMUNIDADES 1 .TIPO_CARGADOR CARGADOR_BAZOOKA", 1500, 2, 1, "CCARGAB"},
    {"BOMBAGAS", "ComporBombaGas", "* PARAM Cantidad 1\n", ".NUMUNIDADES $Cantidad", 600, 1, 1, "CGAS"},
    {"BOMBAHUMO", "ComporBombaHumo", "* PARAM Cantidad 1\n", ".NUMUNIDADES $Cantidad", 600, 1, 1, "CBOMBAHUMO"},
    {"LATACOMIDA", "ComporLataComida", "* PARAM Cantidad 1\n", ".NUMUNIDADES $Cantidad", 400, 1, 1, "CLATACOMIDA"},
    // Dog food: bites (-1 no limit), rot ticks (-1 never), and whether it comes back when used up.
    {"COMIDAPERRO", "ComporComidaPerro", "* PARAM Bocados -1\n* PARAM TiempoPudrirse -1\n* PARAM Vuelve 0\n",
     ".NUMBOCADOS $Bocados .TIEMPOPUDRIRSE $TiempoPudrirse .VUELVE_AL_AGOTARSE $Vuelve", 300, 1, 1, nullptr, "EJEC"},
    {"NARCOTICOS", "ComporNarcoticos", "* PARAM Pastillas 3\n", ".NUM_PASTILLAS $Pastillas", 50, 1, 1, "CNARCOTICOS"},
    // Rags for mending uniforms of a rank.
    {"TRAPO", "ComporTrapo", "* PARAM Retales 1000\n* PARAM Rango RANGO_SOLDADO\n",
     ".NUMRETALES $Retales .TIPO_TRAPOS $Rango", 200, 1, 1, "CTRAPO"},
    // A rope of knotted bed sheets, one sheet to begin with.
    {"ESCALASABANA", "ComporEscala", "", ".SABANA 1", 1200, 2, 2, "CESCALASABANAS"},
    {"UNIFORME_SOLDADO_SS", "ComporTraje", "* PARAM Rango RANGO_SOLDADO\n* PARAM Unidades 1\n",
     ".TIPOTRAJE UNIFORME .RANGO $Rango .TIPOUNIFORME UNIFORME_SOLDADO_SS .NUMUNIDADES $Unidades", 1500, 2, 2,
     "CUSOLDSS"},
    {"UNIFORME_METRALLERO", "ComporTraje", "* PARAM Rango RANGO_SOLDADO\n* PARAM Unidades 1\n",
     ".TIPOTRAJE UNIFORME .RANGO $Rango .TIPOUNIFORME UNIFORME_METRALLERO .NUMUNIDADES $Unidades", 1500, 2, 2,
     "CUSOLD"},
    {"UNIFORME_FUSILERO", "ComporTraje", "* PARAM Rango RANGO_SOLDADO\n* PARAM Unidades 1\n",
     ".TIPOTRAJE UNIFORME .RANGO $Rango .TIPOUNIFORME UNIFORME_FUSILERO .NUMUNIDADES $Unidades", 1500, 2, 2, "CUFUSI"},
    {"UNIFORME_FRANCOTIRADOR", "ComporTraje", "* PARAM Rango RANGO_SOLDADO\n* PARAM Unidades 1\n",
     ".TIPOTRAJE UNIFORME .RANGO $Rango .TIPOUNIFORME UNIFORME_FRANCOTIRADOR .NUMUNIDADES $Unidades", 1500, 2, 2,
     "CUFRAN"},
    {"UNIFORME_GRANADERO", "ComporTraje", "* PARAM Rango RANGO_SOLDADO\n* PARAM Unidades 1\n",
     ".TIPOTRAJE UNIFORME .RANGO $Rango .TIPOUNIFORME UNIFORME_GRANADERO .NUMUNIDADES $Unidades", 1500, 2, 2,
     "CUGRANA"},
    {"UNIFORME_CABO", "ComporTraje", "* PARAM Rango RANGO_CABO\n* PARAM Unidades 1\n",
     ".TIPOTRAJE UNIFORME .RANGO $Rango .TIPOUNIFORME UNIFORME_CABO .NUMUNIDADES $Unidades", 1500, 2, 2, "CUCABO"},
    // The prison papers, one of each kind, as a dropped bundle of them comes apart.
    {"DOCSZEZIDIV_CODEBOOK", "ComporDocsZezidiv", "", ".TIPODOC CODEBOOK", 50, 1, 1},
    {"DOCSZEZIDIV_MAP", "ComporDocsZezidiv", "", ".TIPODOC DOCMAP", 50, 1, 1},
    {"DOCSZEZIDIV_REF", "ComporDocsZezidiv", "", ".TIPODOC DOCREF", 50, 1, 1},
};

std::string TextoMacro(const Objeto& o) {
    std::string t = "* PARAM Token\n* PARAM PosMundo\n";
    t += o.parametros;
    t += "---\n[ .TOKEN $Token .POS $PosMundo .BANDO NEUTRAL .PESOENGRAMOS " + std::to_string(o.peso) +
         " .BICHOENCUAD [ .DIMBICHOX " + std::to_string(o.dimX) + " .DIMBICHOY " + std::to_string(o.dimY) +
         (o.icono ? std::string(" .GFX ") + o.icono : std::string()) +
         " ]\n  .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO";
    if (o.listas) t += std::string(" .LISTAS ( ") + o.listas + " )";
    if (o.compor && !o.datos[0])
        t += std::string("\n  .COMPORTAMIENTO ( ") + o.compor + " [ ] )";
    else if (o.compor && o.datos[0] == '.')
        t += std::string("\n  .COMPORTAMIENTO ( ") + o.compor + " [ " + o.datos + " ] )";
    else if (o.compor)
        t += std::string("\n  .COMPORTAMIENTO ( ") + o.compor + " [ .DATOS ( " + o.datos + " ) ] )";
    t += " ]\n";
    return t;
}

int EscribeDemo(const std::string& dirDemo) { return EscribeMacrosObjetos(dirDemo) ? 0 : 1; }

int OrdenMacros(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos macros DIR\n");
        return 2;
    }
    if (!EscribeMacrosObjetos(argv[0])) {
        std::fprintf(stderr, "kstv2datos: cannot write the macros below %s\n", argv[0]);
        return 1;
    }
    return 0;
}

const bool g_orden = RegistraOrdenDatos(
    {"macros", "DIR: writes the item macros to DIR/DATA/MACROS (first-aid kit, tobacco, weapons...)", OrdenMacros});
const bool g_paso = RegistraPasoDemo({"item macros", 56, EscribeDemo});

} // namespace

std::vector<MacroObjeto> MacrosObjetosDemo() {
    std::vector<MacroObjeto> v;
    for (const Objeto& o : kObjetos) v.push_back({o.nombre, TextoMacro(o)});
    // Rags: no item behaviour reads them yet, so the rank name is taken and left unused.
    v.push_back(
        {"TRAPO",
         "* PARAM Token\n* PARAM PosMundo\n* PARAM Rango RANGO_NINGUNO\n---\n"
         "[ .TOKEN $Token .POS $PosMundo .BANDO NEUTRAL .PESOENGRAMOS 100\n"
         "  .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 .GFX CTRAPO ] .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO ]\n"});
    // A patrol soldier as the patrol makes him: the patrol names him, places him and picks his figure.
    v.push_back(
        {"PATRULLE",
         "* PARAM Token\n* PARAM PosMundo\n* PARAM Angulo 0\n* PARAM Anima ALEMET.ANI\n* PARAM Vigilador\n"
         "---\n"
         "[ .TOKEN $Token .POS $PosMundo .ANGULO $Angulo .BANDO ALEMAN .VIDA 100\n"
         "  .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 .RECORTAR_VISTA_DUMMY_VENTANA 1 ] )\n"
         "  .MOTOR ( MotorPeaton [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON\n"
         "  .ZONASELECCION ( ) .OIDO Oido .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN .HTIP PATU "
         ".CONTENEDOR 1\n"
         "  .COMPORTAMIENTO ( ComporPatrullero [ .VIGILADOR $Vigilador .MUERTE [ ] .DISPARADOR [ ] .GESTOR_MOVIMIENTO "
         "[ ] ] )\n"
         "  .ANIMADOR ( AnimadorHumano [ .ANIM $Anima .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
         "    .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n"});
    return v;
}

bool EscribeMacrosObjetos(const std::string& dir) {
    for (const MacroObjeto& m : MacrosObjetosDemo())
        if (!EscribeFicheroDatos(dir + "/DATA/MACROS/" + m.nombre + ".MAC", m.texto)) return false;
    return true;
}
