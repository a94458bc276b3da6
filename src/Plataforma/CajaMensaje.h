// Message boxes: an SDL box when a display is there, else the text on standard error.
#pragma once

enum class BotonesCaja { Aceptar, AbortarReintentarIgnorar, SiNo };
enum class RespuestaCaja { Aceptar, Abortar, Reintentar, Ignorar, Si, No };

// Without a display nobody can answer: Abort, and No to a yes/no question.
RespuestaCaja PlataformaCajaMensaje(const char* titulo, const char* texto, BotonesCaja botones);
