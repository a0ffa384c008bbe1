#pragma once
// Registers the classes of the exchange library that are created by name.
void RegisterExchangeClasses();
