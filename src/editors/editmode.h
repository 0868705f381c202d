#pragma once

// What OK does in an editor: add a new row, or save the row that was opened.
enum class EditMode { Add, Edit };
